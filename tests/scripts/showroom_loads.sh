#!/bin/bash
# Loads the showroom headless: no error line, the turntable turns at its rate, and the panel's
# widgets reach what they are bound to. Usage: showroom_loads.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "showroom_loads: $*"; sed 's/^/  stderr: /' "$tmp/err.txt" | head -20; exit 1; }

cat > "$tmp/script.txt" <<'SCRIPT'
frames 1
get /Turntable Transform.local_rotation
frames 60
get /Turntable Transform.local_rotation
expect /Turntable/Car/Headlights GameObject.active == true
click /Canvas/Panel/LightsOff
frames 1
expect /Turntable/Car/Headlights GameObject.active == false
expect /Canvas/Panel/LightsOn GameObject.active == true
click /Canvas/Panel/LightsOn
frames 1
expect /Turntable/Car/Headlights GameObject.active == true
call /Canvas/Panel/SpinSpeed Slider.set_value 30
frames 1
expect /Turntable Spinner.degrees_per_second == 30
SCRIPT

"$driftline" --headless --data-dir "$tmp/data" --content "$src/content" --scene Showroom \
    --script "$tmp/script.txt" --frames 30 >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
[ -s "$tmp/err.txt" ] && fail "the showroom wrote to stderr"
# One second at 14 degrees per second about y (headless frames are 1/60 s).
python3 - "$tmp/out.txt" <<'PY' || fail "the turntable does not turn at 14 degrees per second"
import json, sys
turns = [json.loads(l)["value"][1] for l in open(sys.argv[1]) if '"Transform.local_rotation"' in l]
if len(turns) != 2 or abs((turns[1] - turns[0]) - 14) > 0.05:
    print("showroom_loads: turntable angles", turns)
    sys.exit(1)
PY
echo "showroom_loads: ok"
