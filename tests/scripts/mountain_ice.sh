#!/bin/bash
# Mountain's frozen lake is ice: a car thrown sideways at 10 m/s keeps far more of that slide
# after half a second on the lake than on the car park's asphalt, in the same run.
# Usage: mountain_ice.sh DRIFTLINE SOURCE_DIR
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
{
    echo "frames 60"
    for at in "0,0.1,-200" "110,0.1,500"; do   # the car park, then the lake
        echo "set tag:Player Transform.position $at"
        echo "set tag:Player Transform.rotation 0,0,0"
        echo "set tag:Player RigidBody.velocity 0,0,0"
        echo "frames 60"
        echo "set tag:Player RigidBody.velocity 10,0,0"
        echo "set tag:Player RigidBody.angular_velocity 0,0,0"
        echo "frames 30"
        echo "get tag:Player RigidBody.velocity"
    done
} >"$tmp/script.txt"
"$1" --headless --offline --content "$2/content" --data-dir "$tmp/data" --scene Mountain --script "$tmp/script.txt" \
    >"$tmp/out.txt" 2>&1 || { echo "mountain_ice: the run failed"; head -5 "$tmp/out.txt"; exit 1; }
python3 - "$tmp/out.txt" <<'PY'
import json, sys
left = [json.loads(l)["value"][0] for l in open(sys.argv[1]) if '"RigidBody.velocity"' in l]
assert len(left) == 2, left
road, ice = left
print(f"mountain_ice: sideways speed left after 0.5 s: {road:.2f} m/s on asphalt, {ice:.2f} m/s on the ice")
assert road < 6.5 and ice > road + 2, "the lake does not slide like ice"
print("mountain_ice: ok")
PY
