#!/bin/bash
# City's driving interface in a real window under Xvfb, at 1280x720 and 800x480: the chase view,
# the interior view (camera index 3) and the pause menu with the settings. Each screenshot is a
# proper picture with the dashboard drawn and the car's part of the view left free.
# Usage: hud_window.sh DRIFTLINE SOURCE_DIR   (HUD_SHOTS=DIR keeps the screenshots)
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window hud_window
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "hud_window: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }
check() { python3 "$src/tests/scripts/hud_check.py" "$@" || fail "check of $1 failed"; }

shoot() {  # size, resolution setting
    local size=$1 res=$2 d=$tmp/$1
    mkdir -p "$d"
    cat > "$d/script.txt" <<SCRIPT
pref set-int Language 1
pref set-int Distance 450
pref set-int Graphics 2
pref set-int Resolutions $res
load City
frames 90
screenshot $d/chase.png
set /Features/Dashboard GameObject.active false
frames 2
screenshot $d/chase_bare.png
set /Features/Dashboard GameObject.active true
click /Features/Dashboard/TopRight/Camera
frames 2
click /Features/Dashboard/TopRight/Camera
frames 2
click /Features/Dashboard/TopRight/Camera
frames 3
expect /Features DashboardDisplay.Cameraying == 3
screenshot $d/interior.png
set /Features/Dashboard GameObject.active false
frames 2
screenshot $d/interior_bare.png
set /Features/Dashboard GameObject.active true
frames 2
click /Features/Dashboard/TopRight/Pause
frames 3
expect /Features/PauseMenu GameObject.active == true
screenshot $d/settings.png
SCRIPT
    DRIFTLINE_GL_CHECK=1 timeout 180 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$d/data" \
        --scene Bos --size "$size" --script "$d/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" ||
        fail "driftline at $size exited with status $?"
    if grep -q "GL error" "$tmp/err.txt"; then fail "GL errors were reported at $size"; fi
    if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error at $size"; fi
    check "$d/chase.png" "$d/chase_bare.png"
    check "$d/interior.png" "$d/interior_bare.png" interior
    check "$d/settings.png" "$d/chase.png" settings
    if [ -n "${HUD_SHOTS:-}" ]; then
        mkdir -p "$HUD_SHOTS"
        if [ "$size" = 1280x720 ]; then cp "$d/chase.png" "$d/interior.png" "$d/settings.png" "$HUD_SHOTS/"
        else cp "$d/chase.png" "$HUD_SHOTS/hud-$size.png"; fi
    fi
}
shoot 1280x720 3
shoot 800x480 1
echo "hud_window: ok"
