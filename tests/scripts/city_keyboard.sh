#!/bin/bash
# City in a real window under Xvfb, driven with the keyboard alone through X (xdotool): through
# the on-screen controls' key bindings and with --keyboard. What the car does is read back
# through the console of the same run.
# Usage: city_keyboard.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window city_keyboard xdotool
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

DRIFTLINE_GL_CHECK=1 timeout 600 xvfb-run -a python3 "$src/tests/scripts/city_keyboard_drive.py" "$driftline" "$src" "$tmp"
status=$?
if [ $status -ne 0 ]; then
    echo "city_keyboard: failed with status $status"
    grep -v ALSA "$tmp/err.txt" 2>/dev/null | sed 's/^/  stderr: /' | head -20
    exit 1
fi
if grep -q "GL error" "$tmp/err.txt"; then echo "city_keyboard: GL errors were reported"; exit 1; fi
echo "city_keyboard: ok"
