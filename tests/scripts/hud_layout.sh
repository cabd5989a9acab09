#!/bin/bash
# City's HUD as the game lays it out, in English and in Turkish: every label's text fits its box
# with room to spare, and the drift panel at the top of its pulse covers none of the plates and
# buttons in the top corners, at every window shape the resolution setting offers. Each label is
# measured once it is on screen: the script opens the pause menu, shows the drift panel and the
# reverse mark, and walks through the four control schemes.
# Usage: hud_layout.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "hud_layout: $*"; sed 's/^/  output: /' "$tmp/out.txt" | grep -v '"objects"\|"children"' | head -20; exit 1; }
{
    echo "load City"
    echo "frames 3"
    # A drift that runs for the whole second of pulses sampled below.
    echo "set /Features DashboardDisplay.Timering 5"
    echo "set /Features DashboardDisplay.Kaymaying 500"
    echo "set /Features/PauseMenu GameObject.active true"
    echo "set /Features/Selector Scrollbar.value 1"
    for _ in $(seq 66); do
        echo "frames 1"
        echo "get /Features/Dashboard/DriftPanel Transform.local_scale"
    done
    echo "dump /Features"
    echo "set /Features/Selector Scrollbar.value 0"
    for scheme in 0 1 2 3; do
        echo "set /Features/PauseMenu/Panel/Controls/Choice Dropdown.value $scheme"
        echo "frames 2"
        echo "dump /Features"
    done
} >"$tmp/script.txt"
wrong=""
for lang in en tr; do
    timeout 120 "$driftline" --headless --lang "$lang" --content "$src/content" --data-dir "$tmp/data-$lang" \
        --scene Bos --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" ||
        fail "driftline exited with status $? ($lang)"
    if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error ($lang)"; fi
    python3 "$src/tests/scripts/hud_layout_check.py" "$tmp/out.txt" "$lang" || wrong="$wrong $lang"
done
[ -z "$wrong" ] || { echo "hud_layout: the HUD's layout is wrong in:$wrong"; exit 1; }
echo "hud_layout: ok"
