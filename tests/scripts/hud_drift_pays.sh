#!/usr/bin/env bash
# A scripted handbrake turn in City's open lot banks a drift: "Cashing" rises by the whole-number
# quarter of the drift's points, and the drift panel shows the total and the money with the
# "0,000" and "$0,000" patterns.
set -euo pipefail
driftline=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$source_dir/content/scenes/City.json" "$source_dir/tests/scripts" >"$work/script.txt" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from window_layout import load_scene  # the scene with its template instances expanded
scene = load_scene(sys.argv[1])
features = next(o for o in scene["objects"] if o["name"] == "Features")
dash = next(c for c in features["components"] if c["type"] == "DashboardDisplay")
texts = ["/Features/" + p if not p.startswith("/") else p for p in dash["TextingDrift"]]
print("pref set-int Playing 0")
print("pref set-int Controls 0")
print("pref set-int Cashing 1000")
print("load City")
print("frames 60")
# The west edge of the drift lot, facing east across it.
print("set tag:Player Transform.position 70,0.2,0")
print("set tag:Player Transform.rotation 0,90,0")
print("frames 30")
print("key down W")
print("frames 380")
print("get tag:Player CarPhysics.Mph")
print("pref get Cashing")
print("key down Space")
print("key down D")
for _ in range(150):
    print("frames 1")
    print("get /Features DashboardDisplay.Kaymaying")
print("key up Space")
print("key up D")
print("key up W")
for _ in range(300):
    print("frames 1")
    print("get /Features DashboardDisplay.Kaymaying")
print("frames 1")
print("get /Features DashboardDisplay.Resulting")
print("get /Features DashboardDisplay.Moneying")
print(f"get {texts[0]} Text.text")
print(f"get {texts[1]} Text.text")
print("pref get Cashing")
PY
"$driftline" --headless --data-dir "$work/data" --content "$source_dir/content" --scene Bos \
    --script "$work/script.txt" >"$work/out.jsonl"

python3 - "$work/out.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
errors = [l for l in lines if "error" in l]
assert not errors, errors
values = [l["value"] for l in lines if "value" in l]
mph, before, points = values[0], values[1], values[2:452]
resulting, moneying, total_text, money_text, cashing = values[452:457]
assert mph >= 40, f"only {mph:.1f} Mph before the handbrake"
banked = [points[i - 1] for i in range(1, len(points)) if points[i] == 0 and points[i - 1] > 0]
assert banked, f"no drift was banked (peak points {max(points):.1f})"
total = banked[0]
assert total >= 100, f"a drift of only {total:.1f} points"
assert cashing == before + int(total * 0.25), f"Cashing {before} -> {cashing} after a drift of {total} points"
def pattern(v):  # "0,000": at least four digits, grouped by threes
    digits = str(int(v + 0.5)).rjust(4, "0")
    groups = []
    while digits:
        groups.insert(0, digits[-3:])
        digits = digits[:-3]
    return ",".join(groups)
assert total_text == pattern(resulting), f"total shows {total_text!r} for {resulting}"
assert money_text == "$" + pattern(moneying), f"money shows {money_text!r} for {moneying}"
print(f"{mph:.0f} Mph; banked {total:.1f} points; Cashing {before} -> {cashing}; panel {total_text} / {money_text}")
PY
