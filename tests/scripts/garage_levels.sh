#!/bin/bash
# The garage's level list: Harbour and Mountain stay locked until "TaskLock" opens them (City's
# missions raise it to 2, Harbour's to 3), and each level's DRIVE button loads its map through
# the loading screen. Usage: garage_levels.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "garage_levels: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; exit 1; }
card=/Canvas/Levels/List/Content
{
    echo "load Garage"
    # TaskLock, then whether Harbour's and Mountain's cards are locked.
    for row in "0 true true" "1 true true" "2 false true" "3 false false"; do
        set -- $row
        echo "pref set-int TaskLock $1"
        echo "frames 2"
        echo "expect $card/LevelHarbour/Lock GameObject.active == $2"
        echo "expect $card/LevelMountain/Lock GameObject.active == $3"
    done
    for map in Harbour Mountain; do
        echo "load Garage"
        echo "frames 2"
        echo "click /Canvas/Tabs/TabLevels"
        echo "click $card/Level$map"
        echo "frames 1"
        echo "expect /Canvas/Levels/${map}Task GameObject.active == true"
        echo "expect /Canvas/Levels/CityTask GameObject.active == false"
        echo "click /Canvas/Levels/${map}Task/Play"
        echo "seconds 6"
        # Objects only the map has: its mission manager with the map's own key, and its start.
        echo "get /Missions MissionManager.Kilit"
        echo "get tag:Player Transform.position"
    done
} >"$tmp/script.txt"
"$driftline" --headless --offline --content "$src/content" --data-dir "$tmp/data" --scene Bos \
    --script "$tmp/script.txt" >"$tmp/out.txt" 2>&1 || fail "the run failed"
grep -q '"value":"Harbour Missions"' "$tmp/out.txt" || fail "Harbour's DRIVE button did not load Harbour"
grep -q '"value":"Mountain Missions"' "$tmp/out.txt" || fail "Mountain's DRIVE button did not load Mountain"
[ "$(grep -vc '^{' "$tmp/out.txt")" -eq 0 ] || fail "the run printed an error line"
echo "garage_levels: ok"
