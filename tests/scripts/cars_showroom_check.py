#!/usr/bin/env python3
"""Holds every garage display model to its map car, with nothing but the standard library.

cars_showroom_check.py SOURCE_DIR
  - every car template content/templates/cars/CarN.json has a CarNShowroom.json;
  - every part the display model draws is drawn by the map car too, at the same place relative
    to the car's origin, turned the same way, with the same mesh and look;
  - every body, glass, lamp and wheel mesh of the map car is in the display model;
  - the display model has no body physics, controller, sound, light flare or particle effect;
  - its origin is on the ground: the visible wheels' lowest points are at height 0.
Prints one line per fault and exits 1 when a check fails.
"""
import glob
import json
import os
import re
import sys

NOT_IN_SHOWROOM = {"RigidBody", "CarPhysics", "AudioSource", "LensFlare", "ParticleEmitter", "PhysicsWheel",
                   "WheelEffects", "BoxCollider"}
MUST_SHOW = {"car_body", "car_glass", "car_lamps", "wheel", "spoiler", "hood_scoop"}


def drawn(node, at=(0, 0, 0), path="", out=None):
    """Every MeshRenderer below `node` by its path: its place (positions added up; only a part's
    own turn is kept, as no car turns a group), its turn and what it draws."""
    out = {} if out is None else out
    pos = node.get("position", [0, 0, 0])
    here = tuple(a + b for a, b in zip(at, pos))
    for c in node.get("components", []):
        if c["type"] == "MeshRenderer":
            out[path] = (here, node.get("rotation", [0, 0, 0]), {k: v for k, v in c.items()})
    for child in node.get("children", []):
        drawn(child, here, path + "/" + child["name"], out)
    return out


def types(node, out):
    out.update(c["type"] for c in node.get("components", []))
    for child in node.get("children", []):
        types(child, out)
    return out


def check(src):
    faults = []
    cars = sorted(f for f in glob.glob(os.path.join(src, "content/templates/cars/Car*.json"))
                  if re.fullmatch(r"Car\d+\.json", os.path.basename(f)))
    if not cars:
        return ["no car templates found"]
    for car_file in cars:
        name = os.path.basename(car_file)[:-5]
        show_file = car_file[:-5] + "Showroom.json"
        if not os.path.exists(show_file):
            faults.append(f"{name}: no {name}Showroom.json")
            continue
        car, show = json.load(open(car_file)), json.load(open(show_file))
        on_map, on_show = drawn(car), drawn(show)
        for path, (at, turn, look) in on_show.items():
            if path not in on_map:
                faults.append(f"{name}Showroom{path}: the map car draws nothing there")
                continue
            m_at, m_turn, m_look = on_map[path]
            if any(abs(a - b) > 1e-6 for a, b in zip(at, m_at)) or turn != m_turn:
                faults.append(f"{name}Showroom{path}: at {at} turned {turn}, the map car's at {m_at} turned {m_turn}")
            if look != m_look:
                faults.append(f"{name}Showroom{path}: draws {look}, the map car {m_look}")
        for path, (_, _, look) in on_map.items():
            if look["mesh"].get("generator") in MUST_SHOW and path not in on_show:
                faults.append(f"{name}Showroom: lacks {path} ({look['mesh']['generator']})")
        extra = types(show, set()) & NOT_IN_SHOWROOM
        if extra:
            faults.append(f"{name}Showroom: carries {', '.join(sorted(extra))}")
        # The wheel models the garage's wheel choice copies from stand hidden in the WheelKit.
        wheels = [(at[1] - look["mesh"]["radius"]) for path, (at, _, look) in on_show.items()
                  if look["mesh"].get("generator") == "wheel" and not path.startswith("/WheelKit/")]
        if len(wheels) != 4 or any(abs(w) > 1e-6 for w in wheels):
            faults.append(f"{name}Showroom: the wheels' lowest points are at {wheels}, not 4 on the ground at 0")
    return faults


def main():
    faults = check(sys.argv[1])
    for f in faults:
        print("cars_showroom_check: " + f)
    if faults:
        sys.exit(1)
    print("cars_showroom_check: ok")


if __name__ == "__main__":
    main()
