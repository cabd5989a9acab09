#!/bin/bash
# The driver seen from the interior camera on City, in a real window under Xvfb: car 2 with the
# dashboard switched to camera 3 must roll with the interior lean, and the picture must show the
# driver's jacket sleeves and both hands on the wheel; back in the chase view they are gone.
# Usage: driver_interior.sh DRIFTLINE SOURCE_DIR   (DRIVER_SHOTS=DIR keeps the screenshots)
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window driver_interior
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "driver_interior: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

cat > "$tmp/script.txt" <<SCRIPT
pref set-int Controls 0
pref set-int Playing 2
load City
frames 30
call tag:Features DashboardDisplay.ChangeKameraing
call tag:Features DashboardDisplay.ChangeKameraing
call tag:Features DashboardDisplay.ChangeKameraing
frames 20
expect tag:Features DashboardDisplay.Cameraying == 3
expect tag:Player CarPhysics.ChassisHorizontalLean == 1.5
screenshot $tmp/interior.png
call tag:Features DashboardDisplay.ChangeKameraing
call tag:Features DashboardDisplay.ChangeKameraing
call tag:Features DashboardDisplay.ChangeKameraing
frames 20
expect tag:Features DashboardDisplay.Cameraying == 0
expect tag:Player CarPhysics.ChassisHorizontalLean == 3
screenshot $tmp/chase.png
SCRIPT
DRIFTLINE_GL_CHECK=1 timeout 300 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$tmp/data" \
    --scene Bos --size 1280x720 --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
if grep -q "GL error" "$tmp/err.txt"; then fail "GL errors were reported"; fi
if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error"; fi
for f in interior chase; do [ -s "$tmp/$f.png" ] || fail "no screenshot $f.png was written"; done
if [ -n "${DRIVER_SHOTS:-}" ]; then mkdir -p "$DRIVER_SHOTS" && cp "$tmp/interior.png" "$tmp/chase.png" "$DRIVER_SHOTS/"; fi
python3 "$src/tests/scripts/driver_interior_check.py" "$tmp/interior.png" "$tmp/chase.png" ||
    fail "the interior picture does not show the driver as it should"
echo "driver_interior: ok"
