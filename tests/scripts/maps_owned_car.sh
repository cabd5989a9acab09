#!/bin/bash
# A map makes only a car the player owns: with an unbought car selected by hand, City gets the
# first owned car and one line says so; once that car is bought, City gets it.
# Usage: maps_owned_car.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "maps_owned_car: $*"; sed 's/^/  out: /' "$tmp/out.txt" | head -20; sed 's/^/  stderr: /' "$tmp/err.txt" | head -20; exit 1; }

run() {
    printf '%s\n' "$1" | "$driftline" --headless --offline --content "$src/content" --data-dir "$tmp/data" \
        --scene Bos --script - >"$tmp/out.txt" 2>"$tmp/err.txt" || fail "driftline exited with status $?"
}
run "pref set-int Playing 7
load City
frames 30
get tag:Player GameObject.name
pref get Playing"
grep -q '"value":"Car0' "$tmp/out.txt" || fail "the unbought car 7 was made, or no car"
grep -q '"key":"Playing","value":7' "$tmp/out.txt" || fail "the saved choice was changed"
[ "$(grep -c 'car 7 ("Playing") is not owned; car 0 is made instead' "$tmp/err.txt")" = 1 ] || fail "not one line about car 7"

run "pref set-int Car7 1
load City
frames 30
get tag:Player GameObject.name"
grep -q '"value":"Car7' "$tmp/out.txt" || fail "the bought car 7 was not made"
[ -s "$tmp/err.txt" ] && fail "a bought car was reported"
echo "maps_owned_car: ok"
