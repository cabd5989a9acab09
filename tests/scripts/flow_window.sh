#!/bin/bash
# The start screen and the loading screen in a real window under Xvfb, at 1280x720 and 800x480:
# a fresh store shows the three preset cards; asking for City brings the loading screen up over
# them, and City arrives behind it, which then hides. The longest frame while the screen showed
# is printed (software GL under Xvfb: a figure to compare runs, not a goal).
# Usage: flow_window.sh DRIFTLINE SOURCE_DIR   (FLOW_SHOTS=DIR keeps the screenshots)
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window flow_window
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "flow_window: $*"; sed 's/^/  output: /' "$tmp/out.txt" | cut -c1-200 | head -20; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

shoot() {  # size
    local size=$1 d=$tmp/$1
    mkdir -p "$d"
    cat > "$d/script.txt" <<SCRIPT
frames 30
screenshot $d/start.png
call Loading.GameLoading City
frames 3
expect /LoadingLevel GameObject.active == true
screenshot $d/loading.png
seconds 20
expect /LoadingLevel GameObject.active == false
expect tag:Player GameObject.active == true
get /LoadingLevel Loading.LongestFrame
SCRIPT
    DRIFTLINE_GL_CHECK=1 timeout 180 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$d/data" \
        --lang en --size "$size" --script "$d/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" ||
        fail "driftline at $size exited with status $?"
    if grep -q "GL error" "$tmp/err.txt"; then fail "GL errors were reported at $size"; fi
    if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error at $size"; fi
    python3 "$src/tests/scripts/flow_check.py" "$d/start.png" "$d/loading.png" || fail "the pictures at $size are wrong"
    echo "flow_window: $size: longest frame behind the loading screen $(grep -o 'LongestFrame","value":[0-9.e-]*' "$tmp/out.txt" | cut -d: -f2) s"
    if [ -n "${FLOW_SHOTS:-}" ]; then
        mkdir -p "$FLOW_SHOTS"
        cp "$d/start.png" "$FLOW_SHOTS/start-$size.png"
        cp "$d/loading.png" "$FLOW_SHOTS/loading-$size.png"
    fi
}
shoot 1280x720
shoot 800x480
echo "flow_window: ok"
