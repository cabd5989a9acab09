#!/bin/bash
# A car that is not bought is not driven: with a locked car on the turntable the level list's
# DRIVE gives way to BUY THIS CAR FIRST, which leads back to the cars page; once the car is bought
# DRIVE is back and takes that car to City.
# Usage: garage_drive_locked.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "garage_drive_locked: $*"; sed 's/^/  out: /' "$tmp/out.txt" | head -30; sed 's/^/  stderr: /' "$tmp/err.txt" | head -20; exit 1; }

cat > "$tmp/script.txt" <<'SCRIPT'
frames 20
# A fresh store opens on car 2, the first-run car; the next one, the Brisa, is for sale.
expect /Menu MainMenu.Counting1 == 2
click /Canvas/Cars/Next
frames 2
expect /Canvas/Title/Header Text.text == "Brisa"
click /Canvas/Tabs/TabLevels
click /Canvas/Levels/List/Content/LevelCity
frames 2
expect /Canvas/Levels/CityTask/Play GameObject.active == false
expect /Canvas/Levels/CityTask/CarLocked GameObject.active == true
click /Canvas/Levels/CityTask/CarLocked
frames 1
expect /Canvas/Levels GameObject.active == false
expect /Canvas/Cars GameObject.active == true
pref set-int Cashing 10000
frames 2
click /Canvas/Cars/Buying/Brisa/Lock/Buy
frames 1
click /Canvas/Cars/Buying/Brisa/Dialog/Box/Confirm
frames 2
expect /Canvas/Cars/Buying/Brisa/Lock GameObject.active == false
click /Canvas/Tabs/TabLevels
click /Canvas/Levels/List/Content/LevelCity
frames 2
expect /Canvas/Levels/CityTask/CarLocked GameObject.active == false
click /Canvas/Levels/CityTask/Play
seconds 2
stats
get tag:Player GameObject.name
SCRIPT
"$driftline" --headless --offline --data-dir "$tmp/data" --content "$src/content" --scene Garage \
    --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" || fail "driftline exited with status $?"
grep -q '"scene":"City"' "$tmp/out.txt" || fail "DRIVE did not reach City"
grep -q '"field":"GameObject.name","value":"Car3' "$tmp/out.txt" || fail "the car on the map is not the Brisa (Car3)"
echo "garage_drive_locked: ok"
