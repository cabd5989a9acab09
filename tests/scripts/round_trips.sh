#!/bin/bash
# Ten round trips through the game with ads on: the garage's DRIVE into City, RESTART from the
# pause menu, and back to the garage with the pause menu's GARAGE. Nothing a scene made may
# outlive it: after the first trip the live objects and the mixer's live sources read the same
# on every arrival in the garage and in City. Usage: round_trips.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "round_trips: $*"; sed 's/^/  out: /' "$tmp/out.txt" | head -40; sed 's/^/  stderr: /' "$tmp/err.txt" | head -20; exit 1; }

{
    echo "frames 30"
    echo "stats"
    for trip in $(seq 10); do
        echo "# trip $trip"
        echo "click /Canvas/Tabs/TabLevels"
        echo "click /Canvas/Levels/List/Content/LevelCity"
        echo "frames 2"
        echo "click /Canvas/Levels/CityTask/Play"
        echo "seconds 3"
        echo "stats"
        echo "key press Escape"
        echo "frames 2"
        echo "click /Features/PauseMenu/Panel/Restart"
        echo "seconds 3"
        echo "stats"
        echo "key press Escape"
        echo "frames 2"
        echo "click /Features/PauseMenu/Panel/Garage"
        echo "seconds 3"
        echo "stats"
    done
} >"$tmp/script.txt"
"$driftline" --headless --online --data-dir "$tmp/data" --content "$src/content" --scene Garage \
    --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" || fail "driftline exited with status $?"
python3 - "$tmp/out.txt" <<'PY' || fail "something outlived its scene"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
errors = [l for l in lines if "error" in l]
if errors: sys.exit(f"error lines: {errors[:3]}")
stats = [l for l in lines if "objects" in l]
# The first garage, then per trip: City, City again after the restart, the garage.
if len(stats) != 31: sys.exit(f"{len(stats)} stats lines, not 31")
first, trips = stats[0], [stats[1 + 3 * t: 4 + 3 * t] for t in range(10)]
for t, (city, restarted, garage) in enumerate(trips, 1):
    if (city["scene"], restarted["scene"], garage["scene"]) != ("City", "City", "Garage"):
        sys.exit(f"trip {t} went through {city['scene']}, {restarted['scene']}, {garage['scene']}")
for what in ("objects", "sources"):
    for where, at in (("City", 0), ("City after a restart", 1), ("the garage", 2)):
        seen = [trip[at][what] for trip in trips]
        if len(set(seen[1:])) != 1 or seen[-1] > seen[0]:
            sys.exit(f"{what} in {where} over ten trips: {seen}")
print("round_trips: garage", first["objects"], "objects,", first["sources"], "sources at the start; per trip",
      [(c["objects"], c["sources"], g["objects"], g["sources"]) for c, _, g in trips])
PY
