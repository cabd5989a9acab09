#!/bin/bash
# City's dashboard: the map loads without an error line, the speed and gear texts follow the car
# while W is held, and the camera button cycles the six cameras (the interior one rides inside the
# car under its Interior marker's parent). Usage: hud_dashboard.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "hud_dashboard: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -40; sed 's/^/  stderr: /' "$tmp/err.txt" | head -20; exit 1; }
G=/Features/Dashboard/Gauges
T=/Features/Dashboard/TopRight
cat > "$tmp/script.txt" <<SCRIPT
pref set-int Language 1
pref set-int Playing 0
load City
frames 60
expect $G/SpeedDial/Speed Text.text == 000
expect /Cameras/Chase GameObject.active == true
expect /Cameras/Far GameObject.active == false
expect /Features/Dashboard/DriftPanel GameObject.active == false
key down W
frames 240
expect $G/SpeedDial/Speed Text.text != 000
get $G/SpeedDial/Speed Text.text
get $G/RevDial/Gear Text.text
get $G/SpeedDial/NeedlePivot/Needle Transform.rotation
key up W
click $T/Camera
frames 2
expect /Cameras/Chase GameObject.active == false
expect /Cameras/Far GameObject.active == true
expect $T/CameraName Text.text == Far
click $T/Camera
frames 2
click $T/Camera
frames 2
expect /Features DashboardDisplay.Cameraying == 3
expect /Car0/Chassis/Cockpit GameObject.active == true
expect /Car0/Chassis/Cockpit Camera.enabled == true
expect /Cameras/Far GameObject.active == false
expect $T/CameraName Text.text == Cockpit
click $T/Camera
frames 2
expect /Cameras/Action GameObject.active == true
click $T/Camera
frames 2
expect /Car0/Random GameObject.active == true
click $T/Camera
frames 2
expect /Features DashboardDisplay.Cameraying == 0
expect /Cameras/Chase GameObject.active == true
expect /Car0/Random GameObject.active == false
click $T/Lights
frames 2
expect tag:Player CarPhysics.HeadLing == true
click $T/IndicatorLeft
frames 2
expect tag:Player CarPhysics.IndicatorNexting == 1
SCRIPT
timeout 120 "$driftline" --headless --content "$src/content" --data-dir "$tmp/data" --scene Bos \
    --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error"; fi
if grep -iv "alsa" "$tmp/err.txt" | grep -qi "error\|cannot\|unknown\|missing"; then fail "an error line was logged"; fi
speed=$(grep -o '"field":"Text.text","value":"[0-9]*"' "$tmp/out.txt" | head -1 | grep -o '[0-9]*"$' | tr -d '"')
[ -n "$speed" ] && [ "$speed" -gt 5 ] || fail "the speed text shows '$speed' after 4 s of throttle"
echo "hud_dashboard: ok (speed text $speed after holding W)"
