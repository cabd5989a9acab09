#!/bin/bash
# Renders the showroom in a real window under Xvfb: a proper picture, a drawn UI panel with its
# text, and shadows that darken what they fall on. Usage: window_showroom.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window window_showroom
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# As in the other window test: the GL driver keeps allocations it never frees.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "window_showroom: $*"; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

# Frames in a window take real time, so everything that moves is stopped before the pictures
# that are compared; each pair is taken a frame apart.
cat > "$tmp/script.txt" <<SCRIPT
frames 60
set /Turntable Spinner.enabled false
set /RimLight Spinner.enabled false
set /Turntable/Car/TyreSmoke ParticleEmitter.enabled false
set /Settings GraphicsSettings.quality_level 3
frames 2
screenshot $tmp/ui.png
set /Canvas GameObject.active false
frames 2
screenshot $tmp/no_ui.png
set /Settings GraphicsSettings.quality_level 0
frames 2
screenshot $tmp/no_shadow_map.png
set /Settings GraphicsSettings.quality_level 3
set /Canvas GameObject.active true
set /Turntable Spinner.enabled true
SCRIPT

DRIFTLINE_GL_CHECK=1 timeout 120 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$tmp/data" \
    --scene Showroom --script "$tmp/script.txt" --frames 120 --screenshot "$tmp/s.png" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
if grep -q "GL error" "$tmp/err.txt"; then fail "GL errors were reported"; fi
for f in s ui no_ui no_shadow_map; do
    [ -s "$tmp/$f.png" ] || fail "no screenshot $f.png was written"
done
python3 "$src/tests/platform/render/check_png.py" "$tmp/s.png" || fail "the last frame is not a proper picture"
python3 "$src/tests/scripts/check_showroom.py" "$tmp/ui.png" "$tmp/no_ui.png" || fail "the UI panel is not drawn"
python3 "$src/tests/platform/render/check_png.py" "$tmp/no_ui.png" "$tmp/no_shadow_map.png" ||
    fail "lit and shadowed surfaces do not differ"
echo "window_showroom: ok"
