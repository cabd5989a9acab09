#!/bin/bash
# A two-minute City drive recorded from its keys replays, headless, to the same place (see
# replay_city.py). Usage: replay_city.sh DRIFTLINE SOURCE_DIR
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
python3 "$2/tests/scripts/replay_city.py" "$1" "$2" "$tmp"
