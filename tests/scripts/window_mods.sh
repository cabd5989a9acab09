#!/bin/bash
# The garage's tuning in a real window under Xvfb at 1280x720: each of the seven category pages
# open on car 2 with one of its variants tried on the car, legible (light text on dark plates)
# and clear of the car; then car 2 bought with a spoiler, a paint and wheels and driven onto City,
# where the spawned car wears them. Usage: window_mods.sh DRIFTLINE SOURCE_DIR [SHOTS_DIR]
# With SHOTS_DIR the pictures are kept there (mods-<page>.png, mods-city.png).
set -u
driftline=$1
src=$2
shots=${3:-}
. "$src/tests/scripts/window_check.bash"
require_window window_mods
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "window_mods: $*"; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }
T=/Canvas/Features/Kestrel/Tuning
CAR=/Turntable/Cars/Kestrel
# Page, its preview operation and the variant tried on.
pages="Paint:LockedColoring:3 Wheels:LockedWheeling:4 Spoiler:LockedSpoilering:6 Neon:LockedNeoning:6
Hood:LockedHooding:6 Roof:LockedRoofing:2 Glass:LockedCaming:6"
{
    echo "pref set-int Cashing 3000"
    echo "frames 30"
    echo "set /Turntable Spinner.enabled false"
    echo "set /MenuCamera AnimScreen.Up false"
    echo "set /MenuCamera AnimScreen.LeftRight false"
    echo "click /Canvas/Tabs/TabTuning"
    echo "frames 2"
    for p in $pages; do
        IFS=: read -r page op variant <<<"$p"
        echo "click $T/Tabs/Tab$page"
        echo "call $CAR ModificationSelectedSystem.$op $variant"
        echo "frames 3"
        echo "expect $T/Pages/$page GameObject.active == true"
        echo "screenshot $tmp/ui-$page.png"
        echo "set /Canvas GameObject.active false"
        echo "frames 2"
        echo "screenshot $tmp/no_ui-$page.png"
        echo "set /Canvas GameObject.active true"
        echo "frames 1"
    done
    # Bought and picked for car 2, then City.
    # QueryControl takes the category + 1, QueryChoice the offer (variant - 2).
    for buy in "3 3" "1 1" "2 2"; do
        read -r tab offer <<<"$buy"
        echo "call $T ModificationLockedSystem.QueryControl $tab"
        echo "call $T ModificationLockedSystem.QueryChoice $offer"
        echo "call $T ModificationLockedSystem.PurchaseSelected"
        echo "frames 2"
    done
    echo "load City"
    echo "frames 90"
    echo "expect /Car2 ModificationSelectedSystem.Spoilering == 5"
    echo "expect /Car2 ModificationSelectedSystem.Coloring == 3"
    echo "expect /Car2 ModificationSelectedSystem.Wheeling == 4"
    echo "screenshot $tmp/city.png"
} > "$tmp/script.txt"
timeout 180 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$tmp/data" --size 1280x720 \
    --scene Garage --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || { cat "$tmp/out.txt" | head; fail "driftline exited with status $status"; }
grep -q "GL error" "$tmp/err.txt" && fail "GL errors were reported"
for p in $pages; do
    page=${p%%:*}
    python3 "$src/tests/platform/render/check_png.py" "$tmp/ui-$page.png" || fail "the $page picture is not a proper picture"
    python3 "$src/tests/scripts/mods_shot_check.py" "$tmp/ui-$page.png" "$tmp/no_ui-$page.png" || fail "on the $page page"
    [ -n "$shots" ] && cp "$tmp/ui-$page.png" "$shots/mods-$page.png"
done
python3 "$src/tests/platform/render/check_png.py" "$tmp/city.png" || fail "the City picture is not a proper picture"
[ -n "$shots" ] && cp "$tmp/city.png" "$shots/mods-city.png"
echo "window_mods: ok"
