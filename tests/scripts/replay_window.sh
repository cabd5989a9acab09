#!/bin/bash
# The recorded City drive played in a real window under Xvfb lands where the headless replay
# does (see replay_city.py). Usage: replay_window.sh DRIFTLINE SOURCE_DIR
set -u
src=$2
. "$src/tests/scripts/window_check.bash"
require_window replay_window
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
timeout 1500 xvfb-run -a python3 "$src/tests/scripts/replay_city.py" "$1" "$src" "$tmp" --window
