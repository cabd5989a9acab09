#!/bin/bash
# City's labels: English on an English device, their Turkish texts on a Turkish one (the map
# records the device language in "Language" when it loads).
# Usage: hud_language.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "hud_language: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -40; exit 1; }
T=/Features/Dashboard/TopRight
P=/Features/PauseMenu/Panel
cat > "$tmp/english.txt" <<SCRIPT
load City
frames 3
expect $T/Camera/Label Text.text == CAM
expect $T/Lights/Label Text.text == LIGHTS
expect $P/Title Text.text == PAUSED
expect $P/Traffic/Label Text.text == Traffic
expect /Features/ButtonUI/Gas/Label Text.text == GAS
pref get Language
SCRIPT
cat > "$tmp/turkish.txt" <<SCRIPT
load City
frames 3
expect $T/Camera/Label Text.text == KAMERA
expect $T/Lights/Label Text.text == FARLAR
expect $T/SlowMotion/Label Text.text == YAVAŞ
expect $P/Title Text.text == DURAKLATILDI
expect $P/Subtitle Text.text == AYARLAR
expect $P/Music/Label Text.text == Müzik
expect $P/Resolution/Label Text.text == Çözünürlük
expect $P/Controls/Label Text.text == Kontroller
expect /Features/ButtonUI/Gas/Label Text.text == GAZ
expect /Features/Brake/Label Text.text == FREN
expect $T/CameraName Text.text == Takip
expect /Features/Dashboard/TopLeft/GripMode/Caption Text.text == TUTUŞ
SCRIPT
for run in english:en turkish:tr; do
    timeout 120 "$driftline" --headless --lang "${run#*:}" --content "$src/content" --data-dir "$tmp/data" \
        --scene Bos --script "$tmp/${run%:*}.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" ||
        fail "driftline exited with status $? (${run%:*})"
    if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error (${run%:*})"; fi
done
# Every label of the map has a Turkish text.
python3 - "$src/content/scenes/City.json" "$src/tests/scripts" <<'PY' || fail "a label has no Turkish text"
import sys
sys.path.insert(0, sys.argv[2])
from window_layout import load_scene  # the scene with its template instances expanded
objs = load_scene(sys.argv[1])["objects"]
feat = next(o for o in objs if o["name"] == "Features")
lang = next(c for c in feat["components"] if c["type"] == "Language")
# Paths without a leading "/" start at the Features object, the template's root.
texts = {p if p.startswith("/") else "/Features/" + p for p in lang["Texts"]}
numbers = {"$0,000", "0,000", "000", "0", "Normal Drift!"}  # written by the dashboard every frame
missing = []
def walk(o, path):
    p = f"{path}/{o['name']}"
    for c in o.get("components", []):
        if c["type"] == "Text" and c["text"] not in numbers and p not in texts:
            missing.append(p)
    for k in o.get("children", []):
        walk(k, p)
for o in objs:
    walk(o, "")
assert len(lang["Strings"]) >= len(lang["Texts"])
if missing:
    print("untranslated:", missing)
    sys.exit(1)
PY
echo "hud_language: ok"
