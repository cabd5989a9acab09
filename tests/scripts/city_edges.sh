#!/bin/bash
# City's edge holds the car in: thrown at the wall round the map it stays inside; put beyond the
# wall, where the ground ends, it drives off into the void and is put back on the road it last
# stood on (the street of the start marker), upright and at rest.
# Usage: city_edges.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "city_edges: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -30; exit 1; }

# The ring's centre, the walls' distance from it and the ground's, read from the generator.
read -r cx cz wall ground <<<"$(python3 -c "
import sys; sys.path.insert(0, '$src/scripts/maps'); sys.dont_write_bytecode = True
import city; print(*city.RING_CENTRE, city.MAP_HALF, city.GROUND_HALF)")"
[ -n "$ground" ] || { echo "city_edges: cannot read the map's size from scripts/maps/city.py"; exit 1; }
east=$((cx + wall))
beyond=$((cx + ground - 40))

cat > "$tmp/script.txt" <<SCRIPT
pref set-int Playing 0
load City
frames 180
get tag:Player Transform.position
set tag:Player Transform.position $((east - 60)),14,$cz
set tag:Player Transform.rotation 0,90,0
set tag:Player RigidBody.velocity 45,0,0
frames 240
get tag:Player Transform.position
set tag:Player Transform.position $beyond,0.3,$cz
set tag:Player Transform.rotation 0,90,0
set tag:Player RigidBody.velocity 25,0,0
set tag:Player RigidBody.angular_velocity 0,0,0
frames 360
get tag:Player Transform.position
get tag:Player Transform.rotation
get tag:Player RigidBody.velocity
SCRIPT
timeout 120 "$driftline" --headless --keyboard --content "$src/content" --data-dir "$tmp/data" --scene Bos \
    --script "$tmp/script.txt" >"$tmp/out.txt" 2>&1 || fail "driftline exited with status $?"
python3 - "$tmp/out.txt" "$east" <<'PY' || fail "the edge let the car go"
import json, math, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
errors = [l for l in lines if "error" in l]
if errors:
    sys.exit(errors[0]["error"])
start, at_wall, back, rotation, velocity = (l["value"] for l in lines)
if not at_wall[0] < float(sys.argv[2]):
    sys.exit(f"thrown at the east wall, the car went through it to {at_wall}")
if math.hypot(back[0] - start[0], back[2] - start[2]) > 30 or abs(back[1] - start[1]) > 0.3:
    sys.exit(f"after driving off the end of the ground the car is at {back}, not back on the start's street near {start}")
x, _, z = rotation
if math.cos(math.radians(x)) * math.cos(math.radians(z)) < 0.98 or math.hypot(velocity[0], velocity[2]) > 1:
    sys.exit(f"put back at rotation {rotation}, moving at {velocity}")
print(f"city_edges: stopped at x {at_wall[0]:.0f} by the wall at {sys.argv[2]}; caught and put back at {back}: ok")
PY
