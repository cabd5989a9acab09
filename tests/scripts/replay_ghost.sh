#!/bin/bash
# A mission's best run drives again as its ghost (see replay_ghost.py).
# Usage: replay_ghost.sh DRIFTLINE SOURCE_DIR
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
python3 "$2/tests/scripts/replay_ghost.py" "$1" "$2" "$tmp"
