"""Writes the console script that plays a map's missions by teleporting the car through each
mission's rings in order (and one run that lets the clock run out), from the rings' positions in
the map's scene file. AWAY is a spot on the map clear of every entry point.
Usage: missions_map.py SCENE_JSON KEY AWAY_X AWAY_Z"""
import json
import sys

scene = json.load(open(sys.argv[1], encoding="utf-8"))["objects"]
key = sys.argv[2]
away = f"{sys.argv[3]},0.4,{sys.argv[4]}"
roots = next(o for o in scene if o["name"] == "MissionRoutes")["children"]
entries = [o for o in scene if o.get("template") == "map/MissionEntry"]
out = ["frames 150", "expect /MissionCanvas/Panel GameObject.active == false",
       "expect /MissionCanvas/Panel/Mission1/Lock GameObject.active == true"]
# Driving into an entry point opens the panel; START starts the selected mission and closes it.
for e in entries:
    x, _, z = e["position"]
    out += [f"set tag:Player Transform.position {away}", "frames 4",
            f"set tag:Player Transform.position {x},0.4,{z}", "frames 4",
            "expect /MissionCanvas/Panel GameObject.active == true",
            "click /MissionCanvas/Panel/Close", "frames 1",
            "expect /MissionCanvas/Panel GameObject.active == false"]
out += [f"set tag:Player Transform.position {away}", "frames 4",
        f"set tag:Player Transform.position {entries[0]['position'][0]},0.4,{entries[0]['position'][2]}", "frames 4",
        "click /MissionCanvas/Panel/Mission0", "click /MissionCanvas/Panel/Start", "frames 2",
        "expect /MissionCanvas/Panel GameObject.active == false",
        "expect /Missions MissionManager.Gorevde == true", "expect /MissionArrow GameObject.active == true",
        "call /Missions MissionManager.GorevBitir", "frames 1"]
for m, root in enumerate(roots):
    out += [f"pref set-int \"{key}\" {m}", "frames 2",
            f"call /Missions MissionManager.GorevSec {m}", "call /Missions MissionManager.GorevBaslat", "frames 3",
            "expect /MissionCanvas/Countdown Text.text == \"Time: 00:60\"" if m == 0 else "frames 1"]
    for n, ring in enumerate(root["children"]):
        x, _, z = ring["position"]
        out += [f"expect /Missions MissionManager.Nokta == {n}",
                f"expect /MissionRoutes/Mission{m}/Checkpoint{n} GameObject.active == true",
                f"set tag:Player Transform.position {x},0.4,{z}", "set tag:Player RigidBody.velocity 0,0,0", "frames 4"]
    out += ["expect /MissionCanvas/Success GameObject.active == true",
            "expect /MissionCanvas/TimeOut GameObject.active == false",
            f"expect /Missions MissionManager.Deger == {m + 1}",
            "call /Missions MissionManager.GorevBitir", "frames 2",
            f"expect /MissionRoutes/Mission{m} GameObject.active == false"]
    if m + 1 < len(roots):
        out += [f"expect /MissionCanvas/Panel/Mission{m + 1}/Lock GameObject.active == false"]
# The garage's level count after the last mission.
out += ["pref get TaskLock"]
# Time out: start mission 0, pass one ring, then wait out 65 s, with the police car away: left
# to chase, it may push the waiting car on through the next ring.
x, _, z = roots[0]["children"][0]["position"]
if any(o.get("name") == "Police" for o in scene):
    out += ["set /Police GameObject.active false"]
out += ["call /Missions MissionManager.GorevSec 0", "call /Missions MissionManager.GorevBaslat", "frames 3",
        f"set tag:Player Transform.position {x},0.4,{z}", "frames 4",
        "expect /Missions MissionManager.Nokta == 1", "seconds 66",
        "expect /MissionCanvas/TimeOut GameObject.active == true",
        "expect /MissionCanvas/Success GameObject.active == false",
        "expect /Missions MissionManager.Gorevde == false",
        "expect /MissionCanvas/Countdown Text.text == \"Time: 00:00\""]
print("\n".join(out))
