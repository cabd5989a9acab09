#!/bin/bash
# Car 2's looks from the garage to the map, through the real buttons: on the tuning page a
# spoiler, a paint and wheels are tapped (each tap shows it on the car), bought in their dialogs
# (the money goes down by their prices and each becomes the saved choice), and then City spawns
# car 2 wearing exactly them: the shown variants, the visible spoiler, the body's colour and the
# wheels' model, read through the console. A second garage visit still shows them.
# Usage: mods_city.sh DRIFTLINE SOURCE_DIR [CONTENT_DIR]
set -u
driftline=$1
src=$2
content=${3:-$src/content}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "mods_city: $*"; sed 's/^/  out: /' "$tmp/out.txt" | grep -v '"value":' | head -30; sed 's/^/  stderr: /' "$tmp/err.txt" | head -20; exit 1; }
run() {
    "$driftline" --headless --data-dir "$tmp/data" --content "$content" --scene Garage \
        --script "$1" >"$tmp/out.txt" 2>"$tmp/err.txt" || fail "driftline exited with status $? on $(basename "$1")"
}
T=/Canvas/Features/Kestrel/Tuning
cat > "$tmp/buy.txt" <<SCRIPT
pref set-int Cashing 5000
frames 20
expect /Menu MainMenu.Counting1 == 2
click /Canvas/Tabs/TabTuning
frames 2
expect $T GameObject.active == true
# The spoiler: the twin wing, variant 5, offer 3.
click $T/Tabs/TabSpoiler
frames 1
expect $T/Pages/Spoiler GameObject.active == true
expect $T/Pages/Spoiler/Variant5/Lock GameObject.active == true
click $T/Pages/Spoiler/Variant5/Lock
frames 1
expect /Turntable/Cars/Kestrel ModificationSelectedSystem.Spoilering == 5
expect /Turntable/Cars/Kestrel/Chassis/Shell/Spoilers/Spoiler5 GameObject.active == true
expect $T/Dialogs/Spoiler GameObject.active == true
expect $T/Dialogs/Spoiler/Box/Offer3 GameObject.active == true
click $T/Dialogs/Spoiler/Box/Confirm
frames 2
expect $T/Pages/Spoiler/Variant5/Lock GameObject.active == false
expect /Menu/Bought AudioSource.is_playing == true
# The paint: dark green, variant 3, offer 1.
click $T/Tabs/TabPaint
frames 1
expect $T/Pages/Spoiler GameObject.active == false
click $T/Pages/Paint/Variant3/Lock
frames 1
click $T/Dialogs/Paint/Box/Confirm
frames 2
# The wheels: variant 4, offer 2.
click $T/Tabs/TabWheels
frames 1
click $T/Pages/Wheels/Variant4/Lock
frames 1
click $T/Dialogs/Wheels/Box/Confirm
frames 2
expect $T/Pages/Wheels/Variant4/Lock GameObject.active == false
pref get Cashing
pref get Car2 Spoiler
pref get Car2 Paint
pref get Car2 Wheels
get /Turntable/Cars/Kestrel/WheelKit/Wheel4 MeshRenderer.mesh
load City
frames 30
expect /Car2 GameObject.tag == "Player"
expect /Car2 ModificationSelectedSystem.Spoilering == 5
expect /Car2 ModificationSelectedSystem.Coloring == 3
expect /Car2 ModificationSelectedSystem.Wheeling == 4
expect /Car2/Chassis/Shell/Spoilers/Spoiler5 GameObject.active == true
expect /Car2/Chassis/Shell/Spoilers/Spoiler0 GameObject.active == false
get /Car2/Chassis/Shell/Body MeshRenderer.color
get /Car2/WheelRR/Tyre MeshRenderer.mesh
SCRIPT
run "$tmp/buy.txt"
# Prices: spoiler offer 3 1,200, paint offer 1 300, wheels offer 2 900.
grep -q '"key":"Cashing","value":2600}' "$tmp/out.txt" || fail "5000 less 1200, 300 and 900 is not 2600"
grep -q '"key":"Car2 Spoiler","value":5}' "$tmp/out.txt" || fail "the twin wing is not car 2's saved spoiler"
grep -q '"key":"Car2 Paint","value":3}' "$tmp/out.txt" || fail "dark green is not car 2's saved paint"
grep -q '"key":"Car2 Wheels","value":4}' "$tmp/out.txt" || fail "wheels 4 are not car 2's saved wheels"
grep -q '"path":"/Car2/Chassis/Shell/Body","field":"MeshRenderer.color","value":\[0.0,0.1794233,0.0,1.0\]' "$tmp/out.txt" ||
    fail "the spawned car's body is not dark green"
garage_wheel=$(grep '"path":"/Turntable/Cars/Kestrel/WheelKit/Wheel4"' "$tmp/out.txt" | sed 's/.*"value"://')
city_wheel=$(grep '"path":"/Car2/WheelRR/Tyre"' "$tmp/out.txt" | sed 's/.*"value"://')
[ -n "$garage_wheel" ] && [ "$garage_wheel" = "$city_wheel" ] || fail "the spawned car's wheels are not wheel model 4: $city_wheel"

cat > "$tmp/again.txt" <<SCRIPT
frames 20
expect /Turntable/Cars/Kestrel ModificationSelectedSystem.Spoilering == 5
expect /Turntable/Cars/Kestrel/Chassis/Shell/Spoilers/Spoiler5 GameObject.active == true
expect /Turntable/Cars/Kestrel ModificationSelectedSystem.Coloring == 3
SCRIPT
run "$tmp/again.txt"
[ -s "$tmp/err.txt" ] && fail "the game wrote to stderr"
echo "mods_city: ok"
