#!/bin/bash
# The first-run presets: choosing one (called from the console, or its button clicked) writes the
# preset's keys and lands in the garage behind the loading screen; the next run of the same store
# goes straight to the garage.
set -euo pipefail
driftline=$1
content=$2/content
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "start_to_garage: $*"; [ -f "$tmp/out" ] && sed 's/^/  /' "$tmp/out" | cut -c1-200 | head -20; exit 1; }

run() {  # data folder, then the script on standard input
    "$driftline" --headless --data-dir "$1" --content "$content" --lang en --script - >"$tmp/out" 2>"$tmp/err" ||
        { cat "$tmp/err"; fail "driftline failed"; }
}
scene_is() { grep -q "^{\"scene\":\"$1\"," "$tmp/out" || fail "$2: in $(grep -o '^{"scene":"[^"]*"' "$tmp/out" || echo 'no scene')"; }
keys_are() {  # expected "key=value" lines, in the order asked for
    local got
    got=$(grep '^{"key"' "$tmp/out" | sed 's/{"key":"\(.*\)","value":\(.*\)}/\1=\2/')
    [ "$got" = "$1" ] || fail "$2: the store holds
$got"
}
asked='pref get Distance
pref get Graphics
pref get Resolutions
pref get Color Correction
pref get Cashing
pref get InitialSettings
pref get Playing
pref get Music'

mkdir "$tmp/low"
run "$tmp/low" <<SCRIPT
frames 10
pref set-int Cashing 99999
call /Setup InitialSettings.LowGraphics
frames 10
expect /LoadingLevel GameObject.active == false
dump
$asked
SCRIPT
scene_is Garage "the Low preset did not open the garage"
keys_are "Distance=150
Graphics=1
Resolutions=0
Color Correction=1
Cashing=571
InitialSettings=5
Playing=2
Music=1.0" "after the Low preset"

# The next run of that store does not wait on the start screen.
run "$tmp/low" <<'SCRIPT'
frames 10
dump
SCRIPT
scene_is Garage "a store that was set up did not go straight to the garage"

# The Ultra card, clicked as the player would.
mkdir "$tmp/ultra"
run "$tmp/ultra" <<SCRIPT
frames 10
click /Menu/Page/Presets/Ultra
frames 10
dump
$asked
SCRIPT
scene_is Garage "the Ultra button did not open the garage"
keys_are "Distance=1000
Graphics=2
Resolutions=2
Color Correction=0
Cashing=571
InitialSettings=5
Playing=2
Music=1.0" "after the Ultra preset"
echo "start_to_garage: ok"
