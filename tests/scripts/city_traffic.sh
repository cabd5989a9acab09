#!/usr/bin/env bash
# Ten minutes of headless City with the traffic shown and random driving (fixed seed): no traffic
# car leaves the map or ends up inside a building, the police car keeps close to the player's car
# most of the time once it has had a minute to get there, and the live objects stay bounded.
# Usage: city_traffic.sh DRIFTLINE SOURCE_DIR
set -euo pipefail
driftline=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
city="$source_dir/content/scenes/City.json"

# The loops as authored: every straight leg lies in the right-hand lane of a street (3 m to the
# right of its centre line; streets every 80 m at x = -20 + 80i and z = -40 + 80j).
python3 - "$city" <<'PY' || exit 1
import json, sys
scene = json.load(open(sys.argv[1]))
traffic = next(o for o in scene["objects"] if o.get("name") == "Traffic")
legs = 0
for loop in traffic["children"]:
    points = [c["position"] for c in loop["children"] if "template" not in c]
    for a, b in zip(points, points[1:] + points[:1]):
        dx, dz = b[0] - a[0], b[2] - a[2]
        if max(abs(dx), abs(dz)) < 20:
            continue  # a turn
        legs += 1
        mx, mz = (a[0] + b[0]) / 2, (a[2] + b[2]) / 2
        if abs(dx) < 1e-6:       # along a north-south street: the right is +x going north
            offset = mx - (round((mx + 20) / 80) * 80 - 20)
            want = 3 if dz > 0 else -3
        else:                    # along an east-west street: the right is -z going east
            offset = mz - (round((mz + 40) / 80) * 80 - 40)
            want = -3 if dx > 0 else 3
        assert abs(offset - want) < 0.01, f"{loop['name']}: a leg from {a} to {b} is not in the right-hand lane"
assert legs >= 4 * len(traffic["children"]), legs
PY

python3 - "$city" >"$work/script.txt" <<'PY'
import json, random, sys
scene = json.load(open(sys.argv[1]))
traffic = next(o for o in scene["objects"] if o.get("name") == "Traffic")
cars = [f"/Traffic/{loop['name']}/{c['name']}" for loop in traffic["children"] for c in loop["children"]
        if "template" in c]
assert len(cars) >= 20, f"only {len(cars)} traffic cars on City"
rng = random.Random(11)
keys = ["W", "S", "A", "D", "Space"]
held = set()
print("pref set-int Trafik 0")   # 0 shows the traffic
print("load City")
print("expect /Traffic GameObject.active == true")
print("dump")
for second in range(600):
    if second % 2 == 0:
        for k in keys:
            want = rng.random() < (0.75 if k == "W" else 0.2)
            if want and k not in held:
                print(f"key down {k}"); held.add(k)
            elif not want and k in held:
                print(f"key up {k}"); held.discard(k)
        if rng.random() < 0.03:
            print("key press R")
    print("frames 60")
    print("get tag:Player Transform.position")
    print("get /Police Transform.position")
    if second % 30 == 29:
        for c in cars:
            print(f"get {c} Transform.position")
    if second % 300 == 299:
        print("dump")
PY

# Offline: online, the fuel stops would hold the game at a crawl for most of the ten minutes.
"$driftline" --headless --offline --seed 5 --data-dir "$work/data" --content "$source_dir/content" --scene Bos \
    --script "$work/script.txt" >"$work/out.jsonl"

python3 - "$work/out.jsonl" "$city" <<'PY'
import json, math, sys
out, city = sys.argv[1], sys.argv[2]

# Building footprints of the town's blocks (their colliders are boxes on an unrotated block).
scene = json.load(open(city))
blocks = next(o for o in scene["objects"] if o.get("name") == "Blocks")
buildings = []
for block in blocks["children"]:
    bx, _, bz = block["position"]
    for kid in block.get("children", []):
        if not kid["name"].startswith(("Building", "House")):
            continue
        box = next(c for c in kid["components"] if c["type"] == "BoxCollider")
        x, y, z = kid["position"]
        cx, cy, cz = box.get("center", [0, 0, 0])
        sx, sy, sz = box["size"]
        buildings.append((bx + x + cx - sx / 2, bz + z + cz - sz / 2, bx + x + cx + sx / 2, bz + z + cz + sz / 2,
                          y + cy + sy / 2, kid["name"]))

def count(node):
    return 1 + sum(count(c) for c in node.get("children", []))

player, police, last_car, objects = [], [], {}, []
for line in open(out):
    obj = json.loads(line)
    assert "error" not in obj, obj
    if "field" not in obj:
        roots = obj if isinstance(obj, list) else obj.get("objects", obj.get("children", [obj]))
        objects.append(sum(count(r) for r in roots))
        continue
    path, value = obj["path"], obj["value"]
    if path == "tag:Player":
        player.append(value)
    elif path == "/Police":
        police.append(value)
    else:
        x, y, z = value
        assert abs(x + 20) < 1250 and abs(z + 40) < 1250 and y > -5, f"{path} left the map: {value}"
        for x0, z0, x1, z1, top, name in buildings:
            assert not (x0 + 0.3 < x < x1 - 0.3 and z0 + 0.3 < z < z1 - 0.3 and y < top), \
                f"{path} is inside {name}: {value}"
        last_car[path] = value

assert len(player) == len(police) == 600, (len(player), len(police))
after = list(zip(player, police))[60:]
near = sum(1 for p, q in after if math.dist(p, q) <= 60)
share = near / len(after)
print(f"city_traffic: {len(last_car)} traffic cars checked; police within 60 units of the player "
      f"{100 * share:.0f}% of the time after the first minute; live objects {objects}")
assert share > 0.5, f"the police car was within 60 units only {100 * share:.0f}% of the time"
assert max(objects) <= objects[0] + 150, f"objects pile up: {objects}"
PY
