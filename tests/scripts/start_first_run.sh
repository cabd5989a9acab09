#!/bin/bash
# A fresh data folder opens the start screen and it stays there, waiting for a graphics preset:
# nothing moves on by itself, no key but the device language is written, and the language is
# rewritten on every run from --lang.
set -euo pipefail
driftline=$1
content=$2/content
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "start_first_run: $*"; exit 1; }

run() {  # language, then the script on standard input
    "$driftline" --headless --data-dir "$data" --content "$content" --lang "$1" --script - >"$data/out" 2>"$data/err" ||
        { cat "$data/out" "$data/err"; fail "the run with --lang $1 failed"; }
}

run en <<'SCRIPT'
frames 120
expect /Setup InitialSettings.Counting == 0
expect /Menu/Page/Presets/Medium GameObject.active == true
pref get InitialSettings
pref get Cashing
pref get Language
dump
SCRIPT
grep -q '^{"scene":"Start",' "$data/out" || fail "the first run left the start scene: $(grep -o '^{"scene":"[^"]*"' "$data/out")"
grep -q '"tag":"Loading"' "$data/out" && fail "a loading screen came up without a preset being chosen"
[ "$(grep -c '"value":0}' "$data/out")" = 2 ] || fail "the marker or the money was written: $(grep '"key"' "$data/out")"
grep -qx '{"key":"Language","value":1}' "$data/out" || fail "an English device did not get Language 1"

# The same store on a Turkish device: still waiting, and the language follows the device.
run tr <<'SCRIPT'
frames 30
pref get Language
dump
SCRIPT
grep -q '^{"scene":"Start",' "$data/out" || fail "the second first run left the start scene"
grep -qx '{"key":"Language","value":0}' "$data/out" || fail "a Turkish device did not get Language 0"
echo "start_first_run: ok"
