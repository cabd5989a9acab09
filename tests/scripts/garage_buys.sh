#!/bin/bash
# Buying a car in the garage through its real buttons: on a fresh store (which opens on car 2, the
# first-run car) with enough money, picking car 3 with the next button and confirming the buy
# dialog lowers "Cashing" by its price, owns the car and hides its padlock; a second run on the
# same data folder still has both, and a car bought with too little money is refused without
# touching the store.
# Usage: garage_buys.sh DRIFTLINE SOURCE_DIR [CONTENT_DIR]
set -u
driftline=$1
src=$2
content=${3:-$src/content}
# Car 3 is the first car for sale; until its display model is in the content there is nothing to
# buy, and the check says so and counts as skipped.
if [ ! -f "$src/content/templates/cars/Car3Showroom.json" ]; then
    echo "garage_buys: skipped: content/templates/cars/Car3Showroom.json is not there yet"
    exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "garage_buys: $*"; sed 's/^/  out: /' "$tmp/out.txt" | head -30; sed 's/^/  stderr: /' "$tmp/err.txt" | head -20; exit 1; }
run() {
    "$driftline" --headless --data-dir "$tmp/data" --content "$content" --scene Garage \
        --script "$1" >"$tmp/out.txt" 2>"$tmp/err.txt" || fail "driftline exited with status $? on $(basename "$1")"
}

cat > "$tmp/buy.txt" <<'SCRIPT'
pref set-int Cashing 10000
frames 20
expect /Menu MainMenu.Counting1 == 2
expect /Canvas/Title/Header Text.text == "Kestrel"
expect /Canvas/MoneyPlate/Money Text.text == "10000$"
click /Canvas/Cars/Next
frames 2
expect /Canvas/Title/Header Text.text == "Brisa"
expect /Canvas/Cars/Buying/Brisa GameObject.active == true
expect /Canvas/Cars/Buying/Brisa/Lock GameObject.active == true
click /Canvas/Cars/Buying/Brisa/Lock/Buy
frames 1
expect /Canvas/Cars/Buying/Brisa/Dialog GameObject.active == true
click /Canvas/Cars/Buying/Brisa/Dialog/Box/Confirm
frames 2
expect /Canvas/Cars/Buying/Brisa/Dialog GameObject.active == false
expect /Canvas/Cars/Buying/Brisa/Lock GameObject.active == false
expect /Menu/Bought AudioSource.is_playing == true
pref get Cashing
pref get Car3
pref get Playing
SCRIPT
run "$tmp/buy.txt"
grep -q '"key":"Cashing","value":5500}' "$tmp/out.txt" || fail "10000 less the Brisa's 4,500 is not 5500"
grep -q '"key":"Car3","value":1}' "$tmp/out.txt" || fail "the Brisa is not owned"
grep -q '"key":"Playing","value":3}' "$tmp/out.txt" || fail "the Brisa is not the selected car"

# The next visit: bought, still selected, and the Solano (9,000) is refused with 5,500.
cat > "$tmp/again.txt" <<'SCRIPT'
frames 20
expect /Canvas/Title/Header Text.text == "Brisa"
expect /Canvas/Cars/Buying/Brisa/Lock GameObject.active == false
expect /Canvas/MoneyPlate/Money Text.text == "5500$"
click /Canvas/Cars/Next
frames 2
click /Canvas/Cars/Buying/Solano/Lock/Buy
frames 1
click /Canvas/Cars/Buying/Solano/Dialog/Box/Confirm
frames 2
expect /Menu/Refused AudioSource.is_playing == true
expect /Canvas/Cars/Buying/Solano/Lock GameObject.active == true
pref get Cashing
pref get Car4
SCRIPT
run "$tmp/again.txt"
grep -q '"key":"Cashing","value":5500}' "$tmp/out.txt" || fail "the refused Solano changed the money"
grep -q '"key":"Car4","value":0}' "$tmp/out.txt" || fail "the refused Solano is owned"
[ -s "$tmp/err.txt" ] && fail "the garage wrote to stderr"
echo "garage_buys: ok"
