#!/bin/bash
# Renders the renderer's test scene in a real window under Xvfb: every quality level and every
# render resolution must draw without GL errors, and the screenshots must show a lit scene with
# shadows. Usage: window_render.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window window_render
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
check="python3 $src/tests/platform/render/check_png.py"
# In a sanitizer build, memory errors are still caught here; leak checking is left to the unit
# tests, because the GL driver and D-Bus keep allocations they never free.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

{
    for level in 0 1 2 3 4 5; do
        echo "set /Settings GraphicsSettings.quality_level $level"
        echo "frames 3"
        echo "screenshot $tmp/level$level.png"
    done
    for size in 640x360 800x480 1024x600 1280x720; do
        echo "set /Settings GraphicsSettings.render_width ${size%x*}"
        echo "set /Settings GraphicsSettings.render_height ${size#*x}"
        echo "frames 3"
        echo "screenshot $tmp/size$size.png"
    done
    echo "set /Camera Camera.color_correction true"
    echo "frames 2"
    echo "screenshot $tmp/corrected.png"
} > "$tmp/script.txt"

fail() { echo "window_render: $*"; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

DRIFTLINE_GL_CHECK=1 timeout 120 xvfb-run -a "$driftline" --content "$src/tests/platform/render/fixtures" \
    --data-dir "$tmp/data" --scene RenderTest --frames 120 --screenshot "$tmp/last.png" \
    --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
if grep -q "GL error" "$tmp/err.txt"; then fail "GL errors were reported"; fi
for f in last level0 level1 level2 level3 level4 level5 size640x360 size800x480 size1024x600 size1280x720; do
    [ -s "$tmp/$f.png" ] || fail "no screenshot $f.png was written"
done
$check "$tmp/last.png" || fail "the last frame is not a proper picture"
# Level 0 has no shadow map (blob shadows only); level 3 must darken where shadows fall.
$check "$tmp/level3.png" "$tmp/level0.png" || fail "no shadows at quality level 3"
$check "$tmp/size640x360.png" || fail "the 640x360 image is not a proper picture"
$check --more-saturated "$tmp/corrected.png" "$tmp/size1280x720.png" || fail "colour correction on the camera changed nothing"

# No display at all: one clear line and status 1, not a crash.
DISPLAY= WAYLAND_DISPLAY= "$driftline" --content "$src/tests/platform/render/fixtures" --data-dir "$tmp/data" \
    --scene RenderTest --frames 1 >"$tmp/out2.txt" 2>"$tmp/err2.txt"
status=$?
[ $status -eq 1 ] || { cat "$tmp/err2.txt"; echo "window_render: without a display the exit status was $status, not 1"; exit 1; }
grep -q "no display" "$tmp/err2.txt" || { cat "$tmp/err2.txt"; echo "window_render: without a display the message does not say so"; exit 1; }
echo "window_render: ok"
