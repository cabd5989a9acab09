#!/bin/bash
# Opens City in a real window under Xvfb and checks the last frame is a proper picture with the
# touch controls drawn over the scene. Usage: city_window.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window city_window
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "city_window: $*"; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

# Car 0 in its dark blue paint with the pedals-and-arrows scheme, which the checks below look for.
printf 'pref set-int Controls 0\npref set-int Playing 0\npref set-int Car0 Paint 1\n' | "$driftline" --headless --content "$src/content" --data-dir "$tmp/data" \
    --scene Bos --script - >/dev/null 2>"$tmp/err.txt" || fail "could not choose the control scheme"
cat > "$tmp/script.txt" <<SCRIPT
frames 100
screenshot $tmp/ui.png
set /Features GameObject.active false
frames 2
screenshot $tmp/no_ui.png
set /Features GameObject.active true
SCRIPT
DRIFTLINE_GL_CHECK=1 timeout 180 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$tmp/data" \
    --scene City --script "$tmp/script.txt" --frames 200 --screenshot "$tmp/s.png" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
if grep -q "GL error" "$tmp/err.txt"; then fail "GL errors were reported"; fi
for f in s ui no_ui; do [ -s "$tmp/$f.png" ] || fail "no screenshot $f.png was written"; done
python3 "$src/tests/platform/render/check_png.py" "$tmp/s.png" || fail "the last frame is not a proper picture"
python3 "$src/tests/scripts/city_check.py" "$tmp/ui.png" "$tmp/no_ui.png" || fail "the touch controls are not drawn"
echo "city_window: ok"
