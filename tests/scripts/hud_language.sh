#!/bin/bash
# City's labels and drop-down entries: English on an English device, their Turkish texts on a
# Turkish one (the map records the device language in "Language" when it loads).
# Usage: hud_language.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "hud_language: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -40; exit 1; }
scene() {  # the map with its template instances expanded, for the checks below
    python3 - "$src/content/scenes/City.json" "$src/tests/scripts" "$@"
}
# Every drop-down of the map, by its path: each run reads their entries back.
scene >"$tmp/dropdowns.txt" <<'PY' || fail "the map's drop-downs could not be listed"
import sys
sys.path.insert(0, sys.argv[2])
from window_layout import load_scene
def walk(o, path):
    p = f"{path}/{o['name']}"
    if any(c["type"] == "Dropdown" for c in o.get("components", [])):
        print(f"get {p} Dropdown.options")
    for k in o.get("children", []):
        walk(k, p)
for o in load_scene(sys.argv[1])["objects"]:
    walk(o, "")
PY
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
set $P/Quality/Choice Dropdown.value 4
frames 1
expect $P/Quality/Choice Dropdown.caption == Higher
pref get Language
$(cat "$tmp/dropdowns.txt")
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
set $P/Quality/Choice Dropdown.value 4
frames 1
expect $P/Quality/Choice Dropdown.caption == Çok yüksek
$(cat "$tmp/dropdowns.txt")
SCRIPT
for run in english:en turkish:tr; do
    timeout 120 "$driftline" --headless --lang "${run#*:}" --content "$src/content" --data-dir "$tmp/data" \
        --scene Bos --script "$tmp/${run%:*}.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" ||
        fail "driftline exited with status $? (${run%:*})"
    if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error (${run%:*})"; fi
    cp "$tmp/out.txt" "$tmp/out-${run%:*}.txt"
done
# Each drop-down shows its authored entries in English and its alternative ones in Turkish.
scene "$tmp/out-english.txt" "$tmp/out-turkish.txt" <<'PY' || fail "a drop-down shows the wrong entries"
import json, sys
sys.path.insert(0, sys.argv[2])
from window_layout import load_scene
authored = {}
def walk(o, path):
    p = f"{path}/{o['name']}"
    for c in o.get("components", []):
        if c["type"] == "Dropdown":
            authored[p] = c
    for k in o.get("children", []):
        walk(k, p)
for o in load_scene(sys.argv[1])["objects"]:
    walk(o, "")
wrong = []
for run, turkish in ((sys.argv[3], False), (sys.argv[4], True)):
    for line in map(json.loads, open(run, encoding="utf-8")):
        if line.get("field") != "Dropdown.options":
            continue
        d = authored[line["path"]]
        wanted = (d.get("alternative_options") or d["options"]) if turkish else d["options"]
        if line["value"] != wanted:
            wrong.append(f"{line['path']} shows {line['value']} in {'Turkish' if turkish else 'English'}, not {wanted}")
if wrong:
    print("\n".join(wrong))
sys.exit(1 if wrong else 0)
PY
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
# Other parts of the map (the missions' canvas, the ad object) carry language switches of their
# own; their relative paths start at the object that carries the switch.
def switches(o, path):
    here = f"{path}/{o['name']}"
    for c in o.get("components", []):
        if c["type"] == "Language" and o is not feat:
            yield here, c
    for k in o.get("children", []):
        yield from switches(k, here)
for o in objs:
    for here, c in switches(o, ""):
        texts |= {p if p.startswith("/") else f"{here}/" + p for p in c["Texts"]}
numbers = {"$0,000", "0,000", "000", "0", "Normal Drift!"}  # written by the dashboard every frame
# Lines the ad director writes in the game's own words while the fuel stop runs.
texts |= {"/Admob/FuelWarning", "/Admob/FuelPanel/Card/Line"}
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
# A drop-down whose entries hold words has an alternative for each, and the language switch lists it.
listed = {p if p.startswith("/") else "/Features/" + p for p in lang.get("Dropdowns", [])}
def dropdowns(o, path):
    p = f"{path}/{o['name']}"
    for c in o.get("components", []):
        if c["type"] == "Dropdown" and any(ch.isalpha() for entry in c["options"] for ch in entry):
            if len(c.get("alternative_options", [])) != len(c["options"]) or p not in listed:
                missing.append(p + " (drop-down)")
    for k in o.get("children", []):
        dropdowns(k, p)
for o in objs:
    dropdowns(o, "")
if missing:
    print("untranslated:", missing)
    sys.exit(1)
PY
echo "hud_language: ok"
