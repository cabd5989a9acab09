#!/bin/bash
# The map templates (templates/map/) make a working map out of a few layout objects: a small map
# made of a ground, the objects the templates point at and the three instances loads, shows the
# car at the spawner and then on the start marker, and has its touch controls, dashboard, pause
# menu and cameras at the paths the game and the console use. Leaving out any object the
# templates point at stops the load with one line naming it.
# Usage: hud_map_templates.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$(cd "$2" && pwd)  # absolute: the small map links to its templates and fonts
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "hud_map_templates: $*"; sed "s/^/  output: /" "$tmp/out.txt" | head -20; sed "s/^/  stderr: /" "$tmp/err.txt" | grep -v ALSA | head -10; exit 1; }
mkdir -p "$tmp/content/scenes"
ln -s "$src/content/templates" "$tmp/content/templates"
ln -s "$src/content/fonts" "$tmp/content/fonts"
# The game's own scenes beside the small map: the pause menu's buttons name the garage.
ln -s "$src/content/scenes/"*.json "$tmp/content/scenes/"

# map.py [LEFT_OUT]: the small map, without the root object LEFT_OUT.
cat >"$tmp/map.py" <<'PY'
import json, sys
views = [{"name": f"View{i}", "position": [10 + i, 3, 20 + 5 * i]} for i in range(12)]
objects = [
    {"name": "Ground", "tag": "Grass", "components": [
        {"type": "MeshCollider", "mesh": {"generator": "plane", "size": [200, 200]}}]},
    {"name": "StartMarker", "position": [36, 0.05, 40], "rotation": [0, 90, 0]},
    {"template": "map/PlayerSpawn", "position": [30, 0.3, 40]},
    {"template": "map/CameraRig", "position": [30, 0, 40]},
    {"name": "ActionViews", "children": views},
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": True}]},
    {"name": "Traffic"},
    {"template": "map/Features"},
]
left_out = sys.argv[1] if len(sys.argv) > 1 else None
print(json.dumps({"objects": [o for o in objects if "name" not in o or o["name"] != left_out]}))
PY
run() {  # console script
    timeout 120 "$driftline" --headless --content "$tmp/content" --data-dir "$tmp/data" --scene Bos \
        --script - <<<"$1" >"$tmp/out.txt" 2>"$tmp/err.txt"
}

python3 "$tmp/map.py" >"$tmp/content/scenes/Small.json"
run "pref set-int Playing 1
load Small
frames 3
expect tag:Player GameObject.name == Car1
expect tag:Player Transform.position >= 29.9,-0.5,39.9
expect tag:Player Transform.position <= 30.1,0.5,40.1
frames 30
expect tag:Player Transform.position >= 35.9,-0.5,39.9
expect tag:Player Transform.position <= 36.1,0.5,40.1
expect tag:Features GameObject.name == Features
expect /Features AndroidPhone.Android == true
expect /Features/ButtonUI GameObject.active == true
expect /Features/Dashboard GameObject.tag == Canvas
expect /Features/PauseMenu GameObject.tag == Paused
expect /Cameras/Chase GameObject.active == true
expect /Features DashboardDisplay.MaxSpeed > 50
click /Features/Dashboard/TopRight/Pause
frames 2
expect /Features/PauseMenu GameObject.active == true
click /Features/Dashboard/TopRight/Camera
frames 2
expect /Features DashboardDisplay.Cameraying == 1
expect /Cameras/Far GameObject.active == true" || fail "the small map did not run (status $?)"
if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error on the small map"; fi

for left_out in StartMarker ActionViews Music Traffic; do
    python3 "$tmp/map.py" "$left_out" >"$tmp/content/scenes/Small.json"
    if run "load Small"; then fail "the map without /$left_out loaded"; fi
    errors=$(grep -c '"error"' "$tmp/out.txt")
    [ "$errors" = 1 ] || fail "the map without /$left_out gave $errors error lines, not one"
    grep -q "no object at path \\\\\"/$left_out" "$tmp/out.txt" || fail "the error does not name /$left_out"
done
echo "hud_map_templates: ok"
