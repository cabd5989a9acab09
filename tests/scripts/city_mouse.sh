#!/bin/bash
# City in a real window under Xvfb, driven with the mouse pointer on the on-screen controls
# through X (xdotool), once in each of the four control schemes, then once more after the window
# was resized: the gas pedal drives the car, the arrows and the steering wheel steer it, the
# automatic throttle runs and gives way to reverse, the brake and handbrake buttons hold. What
# the car does is read back through the console of the same run.
# Usage: city_mouse.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window city_mouse xdotool
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

DRIFTLINE_GL_CHECK=1 timeout 600 xvfb-run -a python3 "$src/tests/scripts/city_mouse_drive.py" "$driftline" "$src" "$tmp" 960x540
status=$?
if [ $status -ne 0 ]; then
    echo "city_mouse: failed with status $status"
    grep -v ALSA "$tmp/err.txt" 2>/dev/null | sed 's/^/  stderr: /' | head -20
    exit 1
fi
if grep -q "GL error" "$tmp/err.txt"; then echo "city_mouse: GL errors were reported"; exit 1; fi
echo "city_mouse: ok"
