#!/bin/bash
# Every one of City's twelve missions can be finished by passing its rings in order (the car is
# put into each ring in turn) and shows the success panel; the last opens the garage's next level;
# a mission whose clock runs out shows the time-out panel. Usage: missions_city.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "missions_city: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; exit 1; }

python3 "$src/tests/scripts/missions_city.py" "$src/content/scenes/City.json" >"$tmp/script.txt" || fail "could not write the script"
"$driftline" --headless --content "$src/content" --data-dir "$tmp/data" --scene City --script "$tmp/script.txt" >"$tmp/out.txt" 2>&1
status=$?
[ $status -eq 0 ] || fail "the mission run exited with status $status"
grep -q '"value":2' "$tmp/out.txt" || fail "TaskLock is not 2 after the last mission"
[ "$(grep -vc '^{' "$tmp/out.txt")" -eq 0 ] || fail "the run printed an error line"
echo "missions_city: ok"
