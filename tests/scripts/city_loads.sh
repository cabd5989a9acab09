#!/bin/bash
# The City map loads headless without a single error line, from the command line and through the
# console's load. Usage: city_loads.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "city_loads: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; exit 1; }

"$driftline" --headless --content "$src/content" --data-dir "$tmp/a" --scene City --frames 30 >"$tmp/out.txt" 2>&1
status=$?
[ $status -eq 0 ] || fail "driftline --scene City exited with status $status"
[ -s "$tmp/out.txt" ] && fail "loading City printed something (an error line)"

printf 'load City\nframes 30\nexpect /Features GameObject.tag == Features\nexpect tag:Player GameObject.tag == Player\n' |
    "$driftline" --headless --content "$src/content" --data-dir "$tmp/b" --scene Bos --script - >"$tmp/out.txt" 2>&1
status=$?
[ $status -eq 0 ] || fail "load City from the console exited with status $status"
[ -s "$tmp/out.txt" ] && fail "load City from the console printed something (an error line)"
echo "city_loads: ok"
