#!/usr/bin/env bash
# The shipped test track and test car template: the car, left alone, settles on its wheels and
# stands still, and a scripted shove on the car is reported back by its body.
set -euo pipefail
driftline=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

out=$("$driftline" --headless --data-dir "$work" --content "$source_dir/content" --scene TestTrack --script - <<'SCRIPT'
frames 180
expect tag:Player RigidBody.velocity == 0,0,0
expect /TestCar/WheelFL PhysicsWheel.grounded == true
expect /TestCar/WheelRR PhysicsWheel.grounded == true
expect tag:Player Transform.position == 0,0.15,0
set tag:Player RigidBody.velocity 0,0,10
frames 1
get tag:Player RigidBody.velocity
SCRIPT
)
echo "$out"
python3 - "$out" <<'PY'
import json, sys
lines = [json.loads(l) for l in sys.argv[1].splitlines() if l.strip()]
errors = [l for l in lines if "error" in l]
assert not errors, errors
v = lines[-1]["value"]
assert 9.0 < v[2] <= 10.0, v
PY
