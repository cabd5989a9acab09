#!/usr/bin/env python3
"""A few minutes of a headless map with the traffic shown and random driving (fixed seed): at
least twelve traffic cars on loops, every loop's legs in the right-hand lane of a street, no
traffic car leaves the map or ends inside a building or a container stack, the police car keeps
close to the player most of the time once it has had a minute, and the live objects stay bounded.

Usage: maps_traffic.py DRIFTLINE CONTENT_DIR SCENE SECONDS GRID_LINE...
GRID_LINE: the street centre lines of the map's grid (the same both ways)."""
import json
import math
import random
import subprocess
import sys
import tempfile

driftline, content, scene_name, seconds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
grid = [float(g) for g in sys.argv[5:]]
scene = json.load(open(f"{content}/scenes/{scene_name}.json", encoding="utf-8"))["objects"]
failures = []


def fail(what):
    print(f"maps_traffic {scene_name}: {what}")
    failures.append(what)


# ---- the loops as authored: each straight leg 3 m to the right of a street's centre line ----
traffic = next(o for o in scene if o.get("name") == "Traffic")
cars = [f"/Traffic/{loop['name']}/{c['name']}" for loop in traffic["children"] for c in loop["children"]
        if "template" in c]
if len(cars) < 12:
    fail(f"only {len(cars)} traffic cars")
for loop in traffic["children"]:
    points = [c["position"] for c in loop["children"] if "template" not in c]
    for a, b in zip(points, points[1:] + points[:1]):
        dx, dz = b[0] - a[0], b[2] - a[2]
        if max(abs(dx), abs(dz)) < 20:
            continue  # a turn
        mx, mz = (a[0] + b[0]) / 2, (a[2] + b[2]) / 2
        along, across, want = (mz, mx, 3 if dz > 0 else -3) if abs(dx) < 1e-6 else (mx, mz, -3 if dx > 0 else 3)
        line = min(grid, key=lambda g: abs(across - g))
        if abs(across - line - want) > 0.01:
            fail(f"{loop['name']}: the leg from {a} to {b} is not in the right-hand lane")


# ---- footprints of what no car may end up inside: buildings and stacks, as their boxes ----
def walk(objects, origin, out):
    for o in objects:
        p = o.get("position", [0, 0, 0])
        at = [origin[0] + p[0], origin[1] + p[1], origin[2] + p[2]]
        box = next((c for c in o.get("components", []) if c["type"] == "BoxCollider"), None)
        if box and box["size"][1] > 2.5 and box["size"][0] < 100 and box["size"][2] < 100 \
                and not box.get("is_trigger") and "template" not in o:
            sx, sy, sz = box["size"]
            if round(o.get("rotation", [0, 0, 0])[1]) % 180 == 90:
                sx, sz = sz, sx
            cx, cy, cz = box.get("center", [0, 0, 0])
            out.append((at[0] + cx - sx / 2, at[2] + cz - sz / 2, at[0] + cx + sx / 2, at[2] + cz + sz / 2,
                        at[1] + cy + sy / 2, o["name"]))
        walk(o.get("children", []), at, out)


solids = []
walk(scene, [0, 0, 0], solids)
walls = [o for o in scene if o.get("name") == "EdgeWalls"][0]["children"]
xs = [w["position"][0] for w in walls]
zs = [w["position"][2] for w in walls]
bounds = (min(xs), min(zs), max(xs), max(zs))

# ---- the run ----
rng = random.Random(11)
lines = ["pref set-int Trafik 0", f"load {scene_name}", "expect /Traffic GameObject.active == true", "dump"]
held = set()
for second in range(seconds):
    if second % 2 == 0:
        for k in ("W", "S", "A", "D", "Space"):
            want = rng.random() < (0.75 if k == "W" else 0.2)
            if want and k not in held:
                lines.append(f"key down {k}")
                held.add(k)
            elif not want and k in held:
                lines.append(f"key up {k}")
                held.discard(k)
        if rng.random() < 0.03:
            lines.append("key press R")
    lines += ["frames 60", "get tag:Player Transform.position", "get /Police Transform.position"]
    if second % 30 == 29:
        lines += [f"get {c} Transform.position" for c in cars]
    if second % 120 == 119:
        lines.append("dump")
with tempfile.TemporaryDirectory() as data:
    run = subprocess.run([driftline, "--headless", "--offline", "--seed", "5", "--data-dir", data, "--content", content,
                          "--scene", "Bos", "--script", "-"], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, timeout=900)
if run.returncode != 0:
    fail(f"the run exited with status {run.returncode}: {run.stderr.strip()[:300]}")


def count(node):
    return 1 + sum(count(c) for c in node.get("children", []))


player, police, objects, checked = [], [], [], set()
for line in run.stdout.splitlines():
    o = json.loads(line)
    if "error" in o:
        fail(o["error"])
        continue
    if "field" not in o:
        roots = o if isinstance(o, list) else o.get("objects", o.get("children", [o]))
        objects.append(sum(count(r) for r in roots))
        continue
    path, (x, y, z) = o["path"], o["value"]
    if path == "tag:Player":
        player.append((x, y, z))
    elif path == "/Police":
        police.append((x, y, z))
    else:
        checked.add(path)
        if not (bounds[0] < x < bounds[2] and bounds[1] < z < bounds[3]) or y < -5:
            fail(f"{path} left the map: {o['value']}")
        for x0, z0, x1, z1, top, name in solids:
            if x0 + 0.3 < x < x1 - 0.3 and z0 + 0.3 < z < z1 - 0.3 and y < top:
                fail(f"{path} is inside {name}: {o['value']}")

if len(player) != seconds or len(police) != seconds:
    fail(f"{len(player)} player and {len(police)} police positions for {seconds} s")
else:
    after = list(zip(player, police))[60:]
    share = sum(1 for p, q in after if math.dist(p, q) <= 60) / max(1, len(after))
    print(f"maps_traffic {scene_name}: {len(checked)} traffic cars checked against {len(solids)} solids; police "
          f"within 60 units of the player {100 * share:.0f}% of the time after the first minute; live objects {objects}")
    if share <= 0.5:
        fail(f"the police car was within 60 units only {100 * share:.0f}% of the time")
if objects and max(objects) > objects[0] + 150:
    fail(f"objects pile up: {objects}")
if failures:
    sys.exit(1)
print(f"maps_traffic {scene_name}: ok")
