#!/bin/bash
# The pause menu on City stops the game: Escape opens it and the car stands still behind it with
# the gas held; Escape again closes it and the car drives on; RESTART starts the map afresh
# (offline: at once). Usage: pause_menu.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "pause_menu: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -30; exit 1; }

cat > "$tmp/script.txt" <<'SCRIPT'
pref set-int Playing 0
pref set-int Controls 0
load City
frames 120
key down W
seconds 1.5
key press Escape
frames 2
expect /Features/PauseMenu GameObject.active == true
get tag:Player Transform.position
seconds 2
get tag:Player Transform.position
key press Escape
frames 2
expect /Features/PauseMenu GameObject.active == false
seconds 1
get tag:Player Transform.position
key up W
key press Escape
frames 2
click /Features/PauseMenu/Panel/Restart
frames 10
expect /Features/PauseMenu GameObject.active == false
frames 60
expect tag:Player CarPhysics.Mph < 0.5
SCRIPT
"$driftline" --headless --offline --content "$src/content" --data-dir "$tmp/data" --scene City \
    --script "$tmp/script.txt" >"$tmp/out.txt" 2>&1 || fail "a check failed"
python3 - "$tmp/out.txt" <<'PY' || fail "the car moved behind the menu or not after it"
import json, math, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
if any("error" in l for l in lines): sys.exit("an error line")
a, b, c = [l["value"] for l in lines if l.get("field") == "Transform.position"]
if math.dist(a, b) > 0.01: sys.exit("moved %.3f m while paused" % math.dist(a, b))
if math.dist(b, c) < 1: sys.exit("only %.3f m in the second after resuming" % math.dist(b, c))
PY
exit 0
