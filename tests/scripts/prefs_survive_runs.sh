#!/bin/bash
# A value written by one run's script is read back by the next run and lies in the database file.
set -euo pipefail
driftline=$1
content=$2/content
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

printf 'pref set-int Cashing 1234\npref set-float Color Correction 0.5\n' |
    "$driftline" --headless --data-dir "$data" --content "$content" --scene Bos --script - >"$data/first.out"
[ ! -s "$data/first.out" ] || { echo "setting prints nothing, got:"; cat "$data/first.out"; exit 1; }

printf 'pref get Cashing\npref get Color Correction\npref get Never Written\n' |
    "$driftline" --headless --data-dir "$data" --content "$content" --scene Bos --script - >"$data/second.out"
expected='{"key":"Cashing","value":1234}
{"key":"Color Correction","value":0.5}
{"key":"Never Written","value":0}'
[ "$(cat "$data/second.out")" = "$expected" ] || { echo "second run printed:"; cat "$data/second.out"; exit 1; }

stored=$(sqlite3 "$data/prefs.sqlite" "select value from prefs where key = 'Cashing'")
[ "$stored" = 1234 ] || { echo "database holds Cashing = '$stored'"; exit 1; }
