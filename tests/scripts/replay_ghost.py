#!/usr/bin/env python3
"""A mission's best run comes back as its ghost.

First run: mission 0 of City, the car driven off the start for two seconds, then carried through
the rings one every 1.5 s; its finish is kept in the data folder's ghosts/. Second run, same
folder: the same mission, the car waits two seconds before it goes the same way, so the ghost
drives ahead of it and the countdown shows it behind ("Ghost +"). A damaged ghost file is moved
aside with one line and the mission runs without a ghost.

replay_ghost.py DRIFTLINE SOURCE_DIR WORK_DIR
"""
import glob
import json
import os
import subprocess
import sys


def fail(message):
    print("replay_ghost: " + message)
    sys.exit(1)


def mission_script(src, wait_frames, checks):
    scene = json.load(open(os.path.join(src, "content", "scenes", "City.json"), encoding="utf-8"))["objects"]
    rings = next(o for o in scene if o["name"] == "MissionRoutes")["children"][0]["children"]
    out = ["frames 150", 'pref set-int "City Missions" 0', "frames 2",
           "call /Missions MissionManager.GorevSec 0", "call /Missions MissionManager.GorevBaslat", "frames 2",
           f"frames {wait_frames}", "key down W", "frames 120", "key up W"] + checks.get("start", [])
    for n, ring in enumerate(rings):
        x, _, z = ring["position"]
        out += [f"set tag:Player Transform.position {x},0.4,{z}", "set tag:Player RigidBody.velocity 0,0,0", "frames 4"]
        if n == 0:
            out += checks.get("first_ring", [])
        out += ["frames 86"]
    out += ["expect /MissionCanvas/Success GameObject.active == true"] + checks.get("end", [])
    return "\n".join(out) + "\n"


def run(argv, script, err):
    with open(err, "w") as e:
        p = subprocess.run(argv + ["--script", "-"], input=script, stdout=subprocess.PIPE, stderr=e, text=True, timeout=600)
    if p.returncode != 0:
        fail(f"a run failed ({p.returncode}):\n" + p.stdout[-1500:] + open(err).read()[-1500:])
    return p.stdout, open(err).read()


def main():
    driftline, src, work = sys.argv[1:4]
    data = os.path.join(work, "data")
    base = [driftline, "--headless", "--content", os.path.join(src, "content"), "--data-dir", data, "--scene", "City"]
    ghost = os.path.join(data, "ghosts", "City-0.dlghost")

    run(base, mission_script(src, 0, {}), os.path.join(work, "e1"))
    if not os.path.isfile(ghost):
        fail("the finished mission left no ghost in ghosts/")
    size = os.path.getsize(ghost)
    out, _ = run(base, mission_script(src, 120, {
        "start": ["expect /Ghost GameObject.active == true", "get /Ghost Transform.position", "get tag:Player Transform.position"],
        "first_ring": ["get /MissionCanvas/Countdown Text.text"],
    }), os.path.join(work, "e2"))
    texts = [json.loads(l)["value"] for l in out.splitlines() if l.startswith("{") and '"Text.text"' in l]
    if not texts or "Ghost +" not in texts[-1]:
        fail(f"the countdown does not show the car behind its ghost: {texts}")
    # A slower run leaves the best as it was.
    if os.path.getsize(ghost) != size:
        fail("a slower run replaced the best one")

    with open(ghost, "r+b") as f:
        f.seek(20)
        f.write(b"\xff\xff")
    out, err = run(base, mission_script(src, 0, {"first_ring": ["get /MissionCanvas/Countdown Text.text"]}), os.path.join(work, "e3"))
    if "moved aside" not in err or not glob.glob(ghost + ".unreadable-*"):
        fail("a damaged ghost was not moved aside with a line: " + err[-500:])
    if "Ghost" in out:
        fail("a damaged ghost still drove")
    print(f"replay_ghost: ok (ghost of {size} bytes; {texts[-1]!r}; a damaged one moved aside)")


if __name__ == "__main__":
    main()
