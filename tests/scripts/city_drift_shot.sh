#!/bin/bash
# A drift on City's lot in a real window under Xvfb: car 0, in its dark blue paint, is put on the
# lot, driven up with W, then thrown into a slide with D and Space (handbrake); the screenshot
# taken mid-drift must show the car with its wheels on the road, tyre smoke, and the on-screen
# controls at their places.
# A picture of the car standing on the lot first tells smoke from the scene.
# Usage: city_drift_shot.sh DRIFTLINE SOURCE_DIR   (DRIFT_SHOTS=DIR keeps the screenshots)
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window city_drift_shot
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "city_drift_shot: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

# The lot is 120 m square around x 126, z 0; the car starts at its west end heading east. The
# console waits for each command, so the slide is checked (Smoke, a sideways slip) before the
# picture is taken, and the picture is taken while D and Space are still held.
cat > "$tmp/script.txt" <<SCRIPT
pref set-int Controls 0
pref set-int Playing 0
# Dark blue paint (a free choice in the garage), so the car stands out from the lot.
pref set-int Car0 Paint 1
load City
frames 30
set tag:Player Transform.position 70,0.06,0
set tag:Player Transform.rotation 0,90,0
frames 60
expect tag:Player CarPhysics.Mph < 1
screenshot $tmp/still.png
key down W
seconds 4
expect tag:Player CarPhysics.Mph > 15
key down D
key down Space
seconds 0.7
expect tag:Player CarPhysics.Smoke == true
expect tag:Player CarPhysics.Handbrake == true
screenshot $tmp/drift.png
get tag:Player Transform.position
get tag:Player CarPhysics.Mph
key up Space
key up D
key up W
SCRIPT
DRIFTLINE_GL_CHECK=1 timeout 300 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$tmp/data" \
    --scene Bos --size 1280x720 --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
if grep -q "GL error" "$tmp/err.txt"; then fail "GL errors were reported"; fi
if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error"; fi
for f in still drift; do [ -s "$tmp/$f.png" ] || fail "no screenshot $f.png was written"; done
if [ -n "${DRIFT_SHOTS:-}" ]; then mkdir -p "$DRIFT_SHOTS" && cp "$tmp/still.png" "$tmp/drift.png" "$DRIFT_SHOTS/"; fi
python3 "$src/tests/scripts/city_drift_shot_check.py" "$tmp/drift.png" "$tmp/still.png" "$src/content/scenes/City.json" ||
    fail "the drift picture does not show what it should"
echo "city_drift_shot: ok"
