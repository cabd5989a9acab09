#!/usr/bin/env python3
"""City's twelve missions: chains of glowing rings along the streets, through the drift lot and
over the ramps, the mission manager that runs them, two entry points where a player passes, and
the shared mission templates every map brings in (content/templates/map/Mission*.json).

    python3 scripts/maps/city_missions.py --templates   # rewrite the shared mission templates

city.py calls missions() for the scene's objects (built by map_missions.py). Finishing mission N
raises the map's own key "City Missions" to N + 1, which opens mission N + 1; the last mission
also raises "TaskLock" to 2, which opens the garage's second level (the level list hides overlays
0 .. TaskLock - 1, and City, level 0, has none)."""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_parts import box_collider, mesh, obj  # noqa: E402
import map_missions  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "..", "content", "templates", "map")

KEY = "City Missions"
LEVEL_AFTER_CITY = 2
RING_HEIGHT = map_missions.RING_HEIGHT

# Each mission: the start marker, then its checkpoints in order (x, z). Every leg runs along a
# street's centre line (x -100, -20, 60; z -120, -40, 40, 120, 200) or across the drift lot's
# asphalt (x 66..186, z -60..60) clear of its barriers (z -2..2), pylons and walls. Later missions
# are longer and take in the lot's drift circle round the pylon at (104, -22), its ramps (x 156,
# z -40 facing north; x 96, z 40 facing west) and the street ramp at x -102.5, z 80.
TOWN = (-20, -50)
LOT_GATE = (60, -60)
CIRCLE = [(84, -22), (104, -36), (118, -22), (104, -8), (90, -22)]
OVER_RAMP_0 = [(130, -52), (156, -52), (156, -26), (176, 0), (176, 40)]
OVER_RAMP_1 = [(118, 40), (80, 40), (60, 40)]
STREET_RAMP = [(-100, 30), (-102.5, 96), (-100, 120)]
_ROUTES = [
    [TOWN, (-20, -10), (-20, 40), (-20, 80), (-20, 120)],
    [TOWN, (-20, 0), (-20, 40), (60, 40), (60, 120)],
    [TOWN, (-20, -40), (-60, -40), (-100, -40), (-100, 40), (-100, 120), (-20, 120)],
    [LOT_GATE, (60, -30), (84, -30), (104, -40), (130, -50), (176, -50)],
    [LOT_GATE, (60, -30)] + CIRCLE + [(104, -36)],
    [LOT_GATE, (60, -30), (84, -30)] + OVER_RAMP_0,
    [TOWN, (-20, -40), (-60, -40), (-100, -40)] + STREET_RAMP + [(-20, 120)],
    [TOWN, (-20, 40), (60, 40), (60, 120), (-20, 120), (-20, 200), (-100, 200), (-100, 120), (-100, 40),
     (-100, -40), (-20, -40)],
    [TOWN, (-20, -40), (-180, -40), (-180, -120), (60, -120), (60, -40), (60, 40), (-20, 40)],
    [LOT_GATE, (60, -30), (84, -30)] + OVER_RAMP_0 + OVER_RAMP_1 + [(60, 120), (-20, 120), (-20, 200),
     (-100, 200)],
    [TOWN, (-20, -40), (-100, -40)] + STREET_RAMP + [(-100, 200), (-20, 200), (-20, 120), (60, 120), (60, 40),
                                                   (60, -30), (84, -30)] +
    OVER_RAMP_0 + OVER_RAMP_1,
    [TOWN, (-20, 40), (-100, 40), (-102.5, 96), (-100, 120), (-100, 200), (-20, 200), (60, 200), (140, 200),
     (140, 120), (60, 120),
     (60, 40), (60, -30)] + CIRCLE + OVER_RAMP_0 + OVER_RAMP_1 + [(-20, 40)],
]
# In rising order: the town and the lot by turns at first, then the ramps, then long runs.
ROUTES = [_ROUTES[k] for k in (0, 3, 1, 4, 2, 5, 6, 9, 7, 8, 10, 11)]
# Where a player passes: either way out of the first crossing north of the start, west into the
# town and east toward the lot (facing along the street). Not on the start straight itself, so
# the panel never covers the controls of a car just setting off.
ENTRIES = [((-60, -40), 90), ((20, -40), 90)]


def missions():
    return map_missions.missions(ROUTES, ENTRIES, KEY, LEVEL_AFTER_CITY, RING_HEIGHT)


# ---- the shared templates ----

ACCENT = "#FF9E28"
PLATE = "#141A28F0"


def rect(at, size, anchor=(0.5, 0.5), pivot=None):
    """A rect in canvas units: y runs down from the top."""
    return {"type": "UiRect", "anchor_min": list(anchor), "anchor_max": list(anchor),
            "pivot": list(pivot or anchor), "anchored_position": list(at), "size": list(size)}


def stretch():
    return {"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0, 0],
            "anchored_position": [0, 0], "size": [0, 0]}


def label(name, text, at, size, font, color="#FFFFFF", anchor=(0.5, 0.5), enabled=True):
    t = {"type": "Text", "text": text, "font_size": font, "color": color, "bold": True, "alignment": "center",
         "outline": True, "outline_color": [0.03, 0.04, 0.08, 0.85], "outline_width": 1.6}
    if not enabled:
        t["enabled"] = False
    return obj(name, components=[rect(at, size, anchor), t])


def call(op, arg=None):
    b = {"target": "/Missions", "operation": "MissionManager." + op}
    if arg is not None:
        b["argument"] = arg
    return b


def show(path, on):
    return {"target": path, "operation": "GameObject.set_active", "argument": on}


def button(name, text, at, size, clicks, color="#243049F0", anchor=(0.5, 0.5), children=()):
    return obj(name, components=[rect(at, size, anchor),
                                 {"type": "Image", "color": color, "shape": "rounded_rectangle", "corner_radius": 16},
                                 {"type": "Button", "pressed_tint": [1.6, 1.2, 0.6, 1.4], "on_click": clicks}],
               children=[label("Label", text, (0, 0), size, 22)] + list(children))


def lock_overlay():
    return obj("Lock", components=[rect((0, 0), (0, 0), (0, 0)) | {"anchor_max": [1, 1]},
                                   {"type": "Image", "color": "#0B0F18E0", "shape": "rounded_rectangle",
                                    "corner_radius": 16, "padlock": True, "padlock_color": ACCENT,
                                    "raycast_target": True}])


def panel():
    kids = [label("Title", "MISSIONS", (0, -250), (700, 44), 36),
            label("Hint", "Pick a mission and beat the clock: every ring adds 5 seconds", (0, -205), (800, 26), 18,
                  color=ACCENT)]
    for m in range(12):
        col, row = m % 4, m // 4
        at = (-315 + 210 * col, -110 + 100 * row)
        kids.append(button(f"Mission{m}", f"MISSION {m + 1}", at, (190, 84), [call("GorevSec", m)],
                           children=[lock_overlay()] if m else []))
    kids.append(obj("NextLevel", components=[rect((0, 190), (420, 40))],
                    children=[label("Label", "ALL TWELVE DONE: NEXT LEVEL OPEN", (0, 0), (420, 40), 18, color=ACCENT),
                              lock_overlay()]))
    kids.append(button("Start", "START", (150, 260), (220, 64), [call("GorevBaslat"), show("Panel", False)],
                       color="#2E7D46F0"))
    kids.append(button("Close", "CLOSE", (-150, 260), (220, 64), [show("Panel", False)]))
    return obj("Panel", active=False, components=[rect((0, 0), (900, 620)),
                                                  {"type": "Image", "color": PLATE, "shape": "rounded_rectangle",
                                                   "corner_radius": 24, "raycast_target": True}], children=kids)


def result(name, title, color):
    return obj(name, active=False, components=[rect((0, 0), (620, 300)),
                                               {"type": "Image", "color": PLATE, "shape": "rounded_rectangle",
                                                "corner_radius": 24, "raycast_target": True}],
               children=[label("Title", title, (0, -80), (560, 50), 40, color=color),
                         button("Restart", "RESTART", (-140, 70), (220, 64), [call("GorevBaslat")], color="#2E7D46F0"),
                         button("End", "END", (140, 70), (220, 64), [call("GorevBitir")])])


# Turkish texts for a Turkish device; the countdown's text is the game's own in every language.
TURKISH = {"Countdown": "Time: 00:60", "Panel/Title": "GÖREVLER",
           "Panel/Hint": "Bir görev seç ve zamanı yen: her halka 5 saniye ekler",
           "Panel/NextLevel/Label": "ON İKİSİ DE BİTTİ: SONRAKİ BÖLÜM AÇIK", "Panel/Start/Label": "BAŞLA",
           "Panel/Close/Label": "KAPAT", "Success/Title": "GÖREV TAMAM", "Success/Restart/Label": "YENİDEN",
           "Success/End/Label": "BİTİR", "TimeOut/Title": "SÜRE DOLDU", "TimeOut/Restart/Label": "YENİDEN",
           "TimeOut/End/Label": "BİTİR"}
TURKISH.update({f"Panel/Mission{m}/Label": f"GÖREV {m + 1}" for m in range(12)})


def canvas():
    names = sorted(TURKISH)
    language = {"type": "Language", "Texts": ["/MissionCanvas/" + n for n in names],
                "Strings": [TURKISH[n] for n in names]}
    return obj("MissionCanvas", components=[stretch(), {"type": "Canvas", "sort_order": 5}, language],
               children=[label("Countdown", "Time: 00:60", (0, 30), (360, 48), 34, anchor=(0.5, 0), enabled=False),
                         panel(), result("Success", "MISSION COMPLETE", "#7CE07C"),
                         result("TimeOut", "TIME OUT", "#FF6A4A")])


def ring_template():
    sounds = [obj(f"Sound{k}", components=[{"type": "AudioSource", "clip": clip}])
              for k, clip in enumerate(("chime", "purchase"))]
    return obj("MissionRing", tag="Gorev", components=[
        {"type": "MeshRenderer", "static": False, "cast_shadows": False, "emissive": "#FFB01E",
         "mesh": mesh("checkpoint_ring", radius=4, thickness=0.35, color="#FFC233")},
        box_collider((7.5, 7.5, 1.5)) | {"is_trigger": True},
        {"type": "CollisionDetection", "Manager": "/Missions", "Audio": ["Sound0", "Sound1"]}], children=sounds)


def arrow_template():
    return obj("MissionArrow", active=False, components=[
        {"type": "MeshRenderer", "static": False, "cast_shadows": False, "emissive": "#E0FF40",
         "mesh": mesh("arrow", length=2.6, width=1.8, thickness=0.4, color="#C8FF30")}])


def entry_template():
    return obj("MissionEntry", tag="Gorev", components=[
        box_collider((11, 4, 3), (0, 2, 0)) | {"is_trigger": True},
        {"type": "EnterMissions", "Paneling": "/MissionCanvas/Panel"}],
        children=[obj("Glow", (0, 0.1, 0), (90, 0, 0), components=[
            {"type": "MeshRenderer", "static": True, "cast_shadows": False, "emissive": "#3AA0FF",
             "mesh": mesh("checkpoint_ring", radius=5.5, thickness=0.5, color="#3AA0FF")}])])


def write_templates(folder):
    for name, t in (("MissionCanvas", canvas()), ("MissionRing", ring_template()), ("MissionArrow", arrow_template()),
                    ("MissionEntry", entry_template())):
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(t, indent=1) + "\n")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--templates", action="store_true", help="rewrite the shared mission templates")
    if parser.parse_args().templates:
        write_templates(TEMPLATES)
