#!/bin/bash
# Each of the twelve cars spawns in City at the start marker, stands still on its four wheels,
# and drives forward while W is held: with --keyboard (the car reads the keyboard) and without it
# (through the key binding of the on-screen gas pedal). Usage: city_drive.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "city_drive: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -30; exit 1; }

# Start marker of the map, read from the scene file itself.
marker=$(python3 - "$src/content/scenes/City.json" <<'PY'
import json, sys
objs = json.load(open(sys.argv[1]))["objects"]
m = [o for o in objs if o.get("name") == "StartMarker"]
print(",".join(str(v) for v in m[0]["position"]) if m else "")
PY
)
[ -n "$marker" ] || { echo "city_drive: City has no StartMarker"; exit 1; }

run() {  # car number, extra option (or empty)
    local n=$1 opt=$2
    {
        echo "pref set-int Car$n 1"  # a map makes only a car the player owns
        echo "pref set-int Playing $n"
        echo "pref set-int Controls 0"  # the pedals-and-arrows scheme, whose gas button has a key
        echo "load City"
        echo "frames 120"
        echo "expect tag:Player GameObject.name == Car$n"
        for w in FL FR RL RR; do echo "expect /Car$n/WheelCollider$w PhysicsWheel.grounded == true"; done
        echo "expect tag:Player CarPhysics.Mph < 0.5"
        echo "get tag:Player Transform.position"
        echo "get tag:Player RigidBody.velocity"
        echo "key down W"
        echo "frames 60"
        echo "get tag:Player RigidBody.velocity"
        echo "frames 120"
        echo "get tag:Player RigidBody.velocity"
        echo "expect tag:Player CarPhysics.Mph > 10"
        if [ -z "$opt" ]; then
            echo "expect /Features AndroidPhone.Android == true"
            echo "expect /Features/ButtonUI/Gas Button.held == true"
            echo "expect /Features AndroidPhone.Gas == true"
        else
            echo "expect /Features AndroidPhone.Android == false"
            echo "expect /Features AndroidPhone.Gas == false"
        fi
        echo "key up W"
        echo "frames 2"
    } >"$tmp/script.txt"
    "$driftline" --headless $opt --content "$src/content" --data-dir "$tmp/data$n$opt" --scene Bos \
        --script "$tmp/script.txt" >"$tmp/out.txt" 2>&1
    local status=$?
    [ $status -eq 0 ] || fail "car $n ${opt:-(touch controls)}: a check failed (status $status)"
    python3 - "$marker" "$tmp/out.txt" <<'PY' || fail "car $n ${opt:-(touch controls)}: wrong place or motion"
import json, math, sys
marker = [float(v) for v in sys.argv[1].split(",")]
lines = [json.loads(l) for l in open(sys.argv[2]) if l.startswith("{")]
if any("error" in l for l in lines):
    sys.exit("an error line: %s" % [l for l in lines if "error" in l][0])
pos = [l["value"] for l in lines if l.get("field") == "Transform.position"]
vel = [l["value"] for l in lines if l.get("field") == "RigidBody.velocity"]
if len(pos) != 1 or len(vel) != 3:
    sys.exit("missing answers")
p = pos[0]
off = math.hypot(p[0] - marker[0], p[2] - marker[2])
if off > 0.5 or abs(p[1] - marker[1]) > 0.5:
    sys.exit("car at %s, %.2f m from the start marker %s" % (p, off, marker))
rest, early, late = (math.sqrt(sum(c * c for c in v)) for v in vel)
if rest > 0.1:
    sys.exit("car moving at %.3f m/s before any input" % rest)
# The marker faces world forward (+z): the car must go that way, faster and faster.
if not (vel[1][2] > 0.5 and vel[2][2] > vel[1][2] + 0.5):
    sys.exit("forward velocity not rising: %s then %s" % (vel[1], vel[2]))
PY
}

for n in $(seq 0 11); do
    run $n ""
    run $n "--keyboard"
done
echo "city_drive: ok"
