#!/usr/bin/env bash
# Ten minutes of headless driving on City with random input (fixed seed): skid trails and sparks
# clean up after themselves, so the number of live objects stays bounded.
set -euo pipefail
driftline=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - >"$work/script.txt" <<'PY'
import random
rng = random.Random(7)
keys = ["W", "S", "A", "D", "Space", "B"]
held = set()
print("frames 60")
print("dump")
for minute in range(10):
    for _ in range(60):           # a new choice every second
        for k in keys:
            want = rng.random() < (0.7 if k == "W" else 0.25)
            if want and k not in held:
                print(f"key down {k}"); held.add(k)
            elif not want and k in held:
                print(f"key up {k}"); held.discard(k)
        if rng.random() < 0.05:
            print("key press R")  # put the car back on its wheels now and then
        print("frames 60")
    print("dump")
PY

"$driftline" --headless --data-dir "$work/data" --content "$source_dir/content" --scene City \
    --script "$work/script.txt" >"$work/out.jsonl"

python3 - "$work/out.jsonl" <<'PY'
import json, sys
def count(node):
    return 1 + sum(count(c) for c in node.get("children", []))
sizes = []
for line in open(sys.argv[1]):
    obj = json.loads(line)
    assert "error" not in obj, obj
    roots = obj if isinstance(obj, list) else obj.get("objects", obj.get("children", [obj]))
    sizes.append(sum(count(r) for r in roots))
print("live objects after each minute:", sizes)
start, later = sizes[0], sizes[1:]
assert max(later) <= start + 150, f"objects pile up: {start} at the start, {max(later)} later"
assert later[-1] <= later[len(later) // 2] + 60, f"still growing: {later}"
PY
