"""The missions of a generated map: twelve chains of glowing rings, the mission manager that
runs them, their start markers and the entry points, all on the shared mission templates
(content/templates/map/Mission*.json, written by city_missions.py --templates).

Finishing mission N raises the map's own key to N + 1, which opens mission N + 1; the last
mission also raises "TaskLock" to the map's level value, which opens the garage's next level (the
level list hides overlays 0 .. TaskLock - 1)."""
import math

from scene_parts import num, obj

LEVEL_KEY = "TaskLock"
RING_HEIGHT = 4.2  # the ring's centre; its radius of 4 leaves it standing on the road


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360


def manager_path(part):
    return "/MissionCanvas/" + part


def checkpoint(mission, n, at, facing, last, level_value, ring_height=RING_HEIGHT):
    ring = {"template": "map/MissionRing", "name": f"Checkpoint{n}", "active": False,
            "position": [num(at[0]), ring_height, num(at[1])], "rotation": [0, num(facing), 0]}
    if last:
        ring["components"] = [{"type": "CollisionDetection", "Puan": n, "GorevBitti": True, "Deger": mission + 1}]
        if level_value is not None:
            ring["components"][0].update({"Seviye": LEVEL_KEY, "SeviyeDeger": level_value})
    else:
        ring["components"] = [{"type": "CollisionDetection", "Puan": n + 1}]
    return ring


def mission(m, route, level_value, ring_height=RING_HEIGHT):
    rings = []
    for n, at in enumerate(route[1:]):
        rings.append(checkpoint(m, n, at, heading(route[n], at), n == len(route) - 2, level_value, ring_height))
    return obj(f"Mission{m}", tag="Gorev", active=False, children=rings)


def route_length(route):
    return sum(math.dist(a, b) for a, b in zip(route, route[1:]))


def check_time(name, routes, pace):
    """Asserts every route can be driven in its time (60 s and 5 s a ring) at `pace` m/s, an
    easy average for the first-run car on these roads."""
    for m, r in enumerate(routes):
        budget = 60 + 5 * (len(r) - 1)
        need = route_length(r) / pace
        assert need < budget, f"{name} mission {m}: {route_length(r):.0f} m needs {need:.0f} s at {pace} m/s, " \
            f"the clock gives {budget} s"


def missions(routes, entries, key, level_value, ring_height=RING_HEIGHT, entry_height=0.05):
    """The scene's mission objects. `routes` are the start marker then the rings (x, z) of each
    mission; `entries` the entry points ((x, z), facing); `key` the map's lock key; the last
    mission raises "TaskLock" to `level_value`."""
    last = len(routes) - 1
    roots = [mission(m, r, level_value if m == last else None, ring_height) for m, r in enumerate(routes)]
    starts = [obj(f"Start{m}", (r[0][0], 0.3, r[0][1]), (0, heading(r[0], r[1]), 0)) for m, r in enumerate(routes)]
    fields = {"type": "MissionManager", "Kilit": key,
              "Kilitler": [manager_path(f"Panel/Mission{m + 1}/Lock") for m in range(len(routes) - 1)] +
              [manager_path("Panel/NextLevel/Lock")],
              "Gorevler": [f"/MissionRoutes/Mission{m}" for m in range(len(routes))],
              "Sonuc": [manager_path("Success"), manager_path("TimeOut")],
              "Pozisyonlar": [f"/MissionStarts/Start{m}" for m in range(len(routes))],
              "Ok": "/MissionArrow", "ZamanYazi": manager_path("Countdown")}
    for m, r in enumerate(routes):
        fields[f"Collision{m}"] = [f"/MissionRoutes/Mission{m}/Checkpoint{n}" for n in range(len(r) - 1)]
    entry_objects = [{"template": "map/MissionEntry", "name": f"MissionEntry{k}",
                      "position": [num(x), entry_height, num(z)], "rotation": [0, facing, 0]}
                     for k, ((x, z), facing) in enumerate(entries)]
    return [obj("Missions", tag="MissionManager", components=[fields]),
            obj("MissionToggle", components=[{"type": "Acicaksin"}]),
            obj("MissionRoutes", children=roots), obj("MissionStarts", children=starts),
            {"template": "map/MissionArrow", "name": "MissionArrow"},
            mission_canvas(level_value)] + entry_objects


# What the panel says once all twelve are done: the next level opens, or, on the last level,
# that there is none left to open.
LAST_LEVEL_DONE = "ALL TWELVE DONE: EVERY LEVEL CLEARED"


def mission_canvas(level_value):
    canvas = {"template": "map/MissionCanvas", "name": "MissionCanvas"}
    if level_value is None:
        canvas["overrides"] = {"Panel/NextLevel/Label": {"components": [{"type": "Text", "text": LAST_LEVEL_DONE}]}}
    return canvas
