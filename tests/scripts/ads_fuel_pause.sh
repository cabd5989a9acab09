#!/bin/bash
# The fuel pause in a whole game on City, with a countdown of 12 s: online the warning comes, the
# game pauses behind the fuel panel, refuels, waits for the close button and drives on with the
# car and the money intact; offline the same drive never warns or pauses.
# Usage: ads_fuel_pause.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "ads_fuel_pause: $*"; sed 's/^/  output: /' "$tmp/out.txt" | grep -v '"value"' | head -30; exit 1; }

common() {
    echo "pref set-int Playing 0"
    echo "pref set-int Controls 0"
    echo "pref set-int Cashing 5000"
    echo "set /Admob Showing.Min 12"
    echo "set /Admob Showing.Max 13"
    echo "load City"
    echo "frames 30"
    echo "key down W"
}

{
    common
    echo "expect /Admob Showing.Internet == true"
    echo "seconds 3.5"
    echo "expect /Admob Showing.Warning == true"
    echo "expect /Admob/FuelPanel GameObject.active == false"
    echo "seconds 5"
    echo "expect /Admob/FuelPanel GameObject.active == true"
    echo "expect /Features/Dashboard GameObject.active == false"
    echo "get /Admob/FuelPanel/Card/Line Text.text"
    echo "expect /Admob/FuelPanel/Card/Close GameObject.active == false"
    echo "seconds 14"
    echo "expect /Admob/FuelPanel/Card/Close GameObject.active == true"
    echo "expect /Admob/FuelPanel/Card/Line Text.text == Fuel was taken!"
    echo "seconds 2"
    echo "expect /Admob/FuelPanel GameObject.active == true"
    echo "click /Admob/FuelPanel/Card/Close"
    echo "frames 2"
    echo "expect /Admob/FuelPanel GameObject.active == false"
    echo "expect /Features/Dashboard GameObject.active == true"
    echo "expect /Features AndroidPhone.Gas == false"
    echo "expect tag:Player GameObject.name == Car0"
    echo "key up W"
    echo "frames 120"
    for w in FL FR RL RR; do echo "expect /Car0/WheelCollider$w PhysicsWheel.grounded == true"; done
    echo "get tag:Player Transform.position"
    echo "pref get Cashing"
} >"$tmp/online.txt"
"$driftline" --headless --online --content "$src/content" --data-dir "$tmp/on" --scene City \
    --script "$tmp/online.txt" >"$tmp/out.txt" 2>&1 || fail "online: a check failed"
python3 - "$tmp/out.txt" <<'PY' || fail "online: wrong pause text, car or money"
import json, math, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
if any("error" in l for l in lines): sys.exit("an error line")
text = [l["value"] for l in lines if l.get("field") == "Text.text"]
if len(text) != 1 or not text[0].startswith("Getting Fuel, please wait. %"): sys.exit("pause line %s" % text)
pos = [l["value"] for l in lines if l.get("field") == "Transform.position"][0]
if not all(math.isfinite(v) for v in pos) or pos[1] < -1: sys.exit("car at %s" % pos)
cash = [l["value"] for l in lines if "Cashing" in json.dumps(l)][-1]
if cash < 5000: sys.exit("money fell to %s" % cash)
PY

{
    common
    echo "expect /Admob Showing.Internet == false"
    for i in 1 2 3 4 5 6; do
        echo "seconds 5"
        echo "expect /Admob Showing.Warning == false"
        echo "expect /Admob/FuelPanel GameObject.active == false"
        echo "expect /Features/Dashboard GameObject.active == true"
    done
} >"$tmp/offline.txt"
"$driftline" --headless --offline --content "$src/content" --data-dir "$tmp/off" --scene City \
    --script "$tmp/offline.txt" >"$tmp/out.txt" 2>&1 || fail "offline: a check failed"
exit 0
