"""The furniture every map brings, read from city_furniture.json: the settings, sun, sky, music,
the traffic root, the player's spawn, the camera rig and the driving interface, with the Admob
object. A map moves the spawn and the camera rig's fixed views to its own start and may bring its
own sun and sky; the rest stands as City has it."""
import argparse
import copy
import json
import os
import sys

import map_missions
from scene_parts import Writer

HERE = os.path.dirname(os.path.abspath(__file__))
CITY_FURNITURE = os.path.join(HERE, "city_furniture.json")


def load(path, script):
    try:
        with open(path, encoding="utf-8") as f:
            objects = json.load(f)["objects"]
    except (OSError, ValueError, KeyError) as e:
        sys.exit(f"{script}: {path}: cannot read the map's furniture ({e})")
    for o in objects:
        o["furniture"] = True
    return objects


def _moved(position, by):
    return [round(position[i] + by[i], 3) for i in range(3)]


def for_map(script, traffic, start, sun=None, environment=None, path=CITY_FURNITURE):
    """City's furniture for a map whose start marker stands at `start` (x, z) facing +z like
    City's: the spawn and the camera rig's views move with it; `traffic` replaces the empty
    traffic root; `sun` and `environment` replace the components of those objects."""
    objects = copy.deepcopy(load(path, script))
    spawn = next(o for o in objects if o.get("template") == "map/PlayerSpawn")
    by = [start[0] - spawn["position"][0], 0, start[1] - spawn["position"][2]]
    out = []
    for o in objects:
        if o.get("template") in ("map/PlayerSpawn", "map/CameraRig"):
            o["position"] = _moved(o["position"], by)
            for view in o.get("overrides", {}).values():
                if "position" in view:
                    view["position"] = _moved(view["position"], by)
        elif o.get("name") == "Sun" and sun:
            o.update(sun)
        elif o.get("name") == "Environment" and environment:
            o["components"] = [dict(environment, type="Environment")]
        elif o.get("name") == "Traffic":
            o = traffic
        out.append(o)
    return out


# On white snow the driving interface's pale, see-through plates vanish: on a snowy map they are
# dark and a little less see-through, so the white icons read; elsewhere they stay as they are.
_GREY, _GREEN = [0.14, 0.17, 0.23, 0.6], [0.1, 0.38, 0.2, 0.62]
SNOW_PLATES = {
    "ButtonUI/Left": _GREY, "ButtonUI/Right": _GREY, "ButtonUI/Gas": _GREEN, "ButtonUI/Reverse": _GREY,
    "SteeringUI/SteeringWheel": [0.16, 0.19, 0.25, 0.85], "SteeringUI/SteeringWheel/Spoke0": [0.2, 0.23, 0.3, 0.85],
    "SteeringUI/SteeringWheel/Spoke1": [0.2, 0.23, 0.3, 0.85], "SteeringUI/SteeringWheel/Spoke2": [0.2, 0.23, 0.3, 0.85],
    "SteeringUI/Gas": _GREEN, "SteeringUI/Reverse": _GREY,
    "AutomaticUI/Left": _GREY, "AutomaticUI/Right": _GREY, "AutomaticUI/Auto": [0.1, 0.38, 0.2, 0.6],
    "AutomaticUI/Reverse": _GREY,
    "AccelerometerUI/TiltHint": [0.1, 0.12, 0.18, 0.62], "AccelerometerUI/Gas": _GREEN, "AccelerometerUI/Reverse": _GREY,
    "Handbrake": _GREY, "Brake": [0.42, 0.12, 0.12, 0.62], "Selector": [0.1, 0.12, 0.18, 0.65],
}


def snow_controls(objects):
    """The driving interface of a snowy map, with its plates darkened."""
    for o in objects:
        if o.get("template") == "map/Features":
            views = o.setdefault("overrides", {})
            for path, color in SNOW_PLATES.items():
                views.setdefault(path, {}).setdefault("components", []).append({"type": "Image", "color": color})
    return objects


def weather(name):
    """The map's weather: the shared weather object, running "Sunny", "Rainy" or "Snowy"."""
    return {"template": "world/Weather", "components": [{"type": "WeatherSystem", "Weather": name}]}


def generate(script, doc, default_output, routes, pace, layout, traffic, start, sun, sky, weather_name):
    """The command line of a map's script: checks every mission can be driven in its time at
    `pace`, and writes `layout` (the map's objects) with the furniture and the weather to
    --output."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--output", default=default_output)
    args = parser.parse_args()
    map_missions.check_time(script, routes, pace)
    furniture = for_map(script, traffic, start, sun, sky)
    if weather_name == "Snowy":
        furniture = snow_controls(furniture)
    Writer().dump(layout + furniture + [weather(weather_name)], args.output)
