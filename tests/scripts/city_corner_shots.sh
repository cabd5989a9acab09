#!/bin/bash
# The first-run car drifts the City corner at the crossing at z -40, recorded headless and
# replayed in a real window under Xvfb, with four pictures on the way: entry, full drift,
# counter-steer and exit; the figures at each picture must show what it says (see
# city_corner_shots.py). Usage: city_corner_shots.sh DRIFTLINE SOURCE_DIR
# CORNER_SHOTS=DIR keeps the pictures (entry.png, drift.png, countersteer.png, exit.png).
set -u
src=$2
. "$src/tests/scripts/window_check.bash"
require_window city_corner_shots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
timeout 600 xvfb-run -a python3 "$src/tests/scripts/city_corner_shots.py" "$1" "$src" "$tmp"
status=$?
if [ -n "${CORNER_SHOTS:-}" ]; then
    mkdir -p "$CORNER_SHOTS" && cp "$tmp"/*.png "$CORNER_SHOTS/" 2>/dev/null
fi
[ $status -eq 0 ] && echo "city_corner_shots: ok"
exit $status
