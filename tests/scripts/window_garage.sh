#!/bin/bash
# The garage in a real window under Xvfb at 1280x720 and 800x480, with a car for sale selected:
# a proper picture, its name as the header, and its lock bar with padlock, price and buy button
# drawn over the showroom. Usage: window_garage.sh DRIFTLINE SOURCE_DIR [SHOTS_DIR]
# With SHOTS_DIR the pictures are kept there.
set -u
driftline=$1
src=$2
shots=${3:-}
. "$src/tests/scripts/window_check.bash"
require_window window_garage
# Car 3 is the first car for sale; until its display model is in the content there is nothing to
# buy, and the check says so and counts as skipped.
if [ ! -f "$src/content/templates/cars/Car3Showroom.json" ]; then
    echo "window_garage: skipped: content/templates/cars/Car3Showroom.json is not there yet"
    exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "window_garage: $*"; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

for size in 1280x720 800x480; do
    # The turntable and the camera are stopped so the two pictures differ only by the interface.
    cat > "$tmp/script.txt" <<SCRIPT
pref set-int Cashing 3000
frames 30
expect /Canvas/Title/Header Text.text == "Kestrel"
click /Canvas/Cars/Next
frames 2
set /Turntable Spinner.enabled false
set /MenuCamera AnimScreen.Up false
set /MenuCamera AnimScreen.LeftRight false
expect /Canvas/Title/Header Text.text == "Brisa"
expect /Canvas/Cars/Buying/Brisa/Lock GameObject.active == true
frames 2
screenshot $tmp/ui-$size.png
set /Canvas GameObject.active false
frames 2
screenshot $tmp/no_ui-$size.png
SCRIPT
    timeout 120 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$tmp/data-$size" --size "$size" \
        --scene Garage --script "$tmp/script.txt" --frames 60 >"$tmp/out.txt" 2>"$tmp/err.txt"
    status=$?
    [ $status -eq 0 ] || fail "driftline exited with status $status at $size"
    grep -q "GL error" "$tmp/err.txt" && fail "GL errors were reported at $size"
    python3 "$src/tests/platform/render/check_png.py" "$tmp/ui-$size.png" || fail "the $size picture is not a proper picture"
    python3 "$src/tests/scripts/garage_shot_check.py" "$tmp/ui-$size.png" "$tmp/no_ui-$size.png" || fail "at $size"
    [ -n "$shots" ] && cp "$tmp/ui-$size.png" "$shots/garage-$size.png"
done
echo "window_garage: ok"
