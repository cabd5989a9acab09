#!/usr/bin/env python3
"""Writes the traffic and police car templates under content/templates/traffic/: hatchbacks,
saloons, vans, a bus and a lorry in several paints, and the police car with its light bar.

    python3 scripts/maps/traffic_cars.py [--output-dir DIR]

A traffic car's object sits at TRAFFIC_RIDE above the road (its forward ray looks at other cars'
bodies, never at kerbs), on a box that reaches the ground; it has no physics wheels, only wheel
models that spin. The police car stands on four physics wheels like the player's cars."""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DIR = os.path.join(HERE, "..", "..", "content", "templates", "traffic")

TRAFFIC_RIDE = 0.7          # the object's origin above the road
CLEARANCE = 0.18            # the body's underside above the road
BOX_FLOOR = 0.1             # the body's box starts this far above the road: the car stands on
                            # four balls at its wheels, far cheaper against the road's triangles
GLASS = "#1A2A3AB0"
HEAD_LAMP = "#FFF4DA"
TAIL_LAMP = "#8A1410"


def r3(v):
    v = round(float(v), 4)
    return int(v) if v == int(v) else v


def v3(*xs):
    return [r3(x) for x in xs]


def shape(s):
    return {k: s[k] for k in ("length", "width", "height", "cabin_height", "cabin_length", "cabin_offset", "nose_shape",
                              "tail_shape", "bevel")}


def renderer(mesh, **extra):
    c = {"type": "MeshRenderer", "mesh": mesh}
    c.update(extra)
    return c


def body_parts(s, paint, body_y):
    """Body, glass and lamps of the car shape s, centred at height body_y."""
    return [
        {"name": "Body", "position": v3(0, body_y, 0),
         "components": [renderer(dict(generator="car_body", color=paint, **shape(s)), blob_shadow=True)]},
        {"name": "Glass", "position": v3(0, body_y, 0),
         "components": [renderer(dict(generator="car_glass", color=GLASS, **shape(s)), transparent=True)]},
        {"name": "Lamps", "position": v3(0, body_y, 0),
         "components": [renderer(dict(generator="car_lamps", color=HEAD_LAMP, tail_color=TAIL_LAMP, **shape(s)),
                                 emissive="#3A2A20")]},
    ]


def brake_lights(s, body_y, active):
    """The lit tail lamps: bright boxes over the tail lamps and a red glow."""
    y = body_y - s["height"] * 0.5 + (s["height"] - s["cabin_height"]) * 0.62
    x = s["width"] * 0.5 - 0.08 * s["width"] - 0.11 * s["width"]
    z = -s["length"] * 0.5 - 0.02
    kids = []
    for name, side in (("Left", -1), ("Right", 1)):
        kids.append({"name": name, "position": v3(side * x, y, z), "components": [
            renderer({"generator": "box", "size": v3(0.22 * s["width"] + 0.02, 0.14, 0.03), "color": "#FF2A1A"},
                     emissive="#FF1808", cast_shadows=False),
            {"type": "LensFlare", "brightness": 0.6, "size": 0.7, "color": "#FF3020"}]})
    o = {"name": "BrakeLights", "children": kids}
    if not active:
        o["active"] = False
    return o


def wheel_model(name, x, y, z, radius, width, rim):
    return {"name": name, "position": v3(x, y, z), "children": [
        {"name": "Tyre", "rotation": [0, 180 if x < 0 else 0, 0], "components": [renderer(
            {"generator": "wheel", "radius": radius, "width": width, "rim_style": 1, "rim_radius": r3(radius * 0.62),
             "color": rim})]}]}


# ---- traffic cars ----

MODELS = {
    "Hatchback": dict(length=3.7, width=1.68, height=1.42, cabin_height=0.64, cabin_length=2.0, cabin_offset=-0.35,
                      nose_shape=0, tail_shape=0, bevel=0.07, wheel=0.3, axle=1.22, mass=1000, speed=8),
    "Saloon": dict(length=4.4, width=1.78, height=1.4, cabin_height=0.6, cabin_length=2.2, cabin_offset=-0.2,
                   nose_shape=0, tail_shape=1, bevel=0.07, wheel=0.32, axle=1.45, mass=1300, speed=8),
    "Van": dict(length=4.8, width=1.95, height=2.15, cabin_height=1.05, cabin_length=3.3, cabin_offset=-0.4,
                nose_shape=1, tail_shape=0, bevel=0.08, wheel=0.34, axle=1.6, mass=2000, speed=7),
    "Bus": dict(length=8.0, width=2.4, height=3.0, cabin_height=1.3, cabin_length=6.9, cabin_offset=-0.1,
                nose_shape=1, tail_shape=1, bevel=0.1, wheel=0.45, axle=2.6, mass=7000, speed=6),
}
PAINTS = {
    "Hatchback": [("Red", "#B3261E"), ("Yellow", "#E0B11E"), ("Teal", "#1F7F82")],
    "Saloon": [("Silver", "#A9AEB5"), ("Blue", "#244C8F"), ("Black", "#23252A")],
    "Van": [("White", "#E4E4DF"), ("Green", "#3D7A3A")],
    "Bus": [("Orange", "#D9772B")],
}


def traffic_car(model, paint_name, paint):
    s = MODELS[model]
    top = CLEARANCE + s["height"]
    body_y = CLEARANCE + s["height"] / 2 - TRAFFIC_RIDE
    wheel_y = s["wheel"] - TRAFFIC_RIDE
    half_track = s["width"] / 2 - 0.12
    wheels = []
    names = []
    contacts = []
    for zname, z in (("F", s["axle"]), ("R", -s["axle"])):
        for xname, x in (("L", -half_track), ("R", half_track)):
            n = "Wheel" + zname + xname
            names.append(n)
            wheels.append(wheel_model(n, x, wheel_y, z, s["wheel"], 0.22 if s["wheel"] < 0.4 else 0.3, "#C9CDD3"))
            # Not on the wheel model, which spins: a collider that turns is rebuilt every frame.
            contacts.append({"name": zname + xname, "position": v3(x, wheel_y, z),
                             "components": [{"type": "SphereCollider", "radius": s["wheel"]}]})
    children = [
        {"name": "CenterOfMass", "position": v3(0, -0.25, 0)},
        *body_parts(s, paint, body_y),
        brake_lights(s, body_y, False),
        *wheels,
        {"name": "Contacts", "children": contacts},
        {"name": "Sounds", "children": [
            {"name": "Engine", "components": [{"type": "AudioSource", "clip": "engine", "loop": True, "volume": 0.4}]}]},
    ]
    return {
        "name": f"{model}{paint_name}",
        "tag": "Traffic",
        "components": [
            {"type": "RigidBody", "mass": s["mass"], "drag": 0.3, "angular_drag": 0.5, "max_angular_velocity": 5},
            {"type": "BoxCollider", "center": v3(0, (top + BOX_FLOOR) / 2 - TRAFFIC_RIDE, 0),
             "size": v3(s["width"], top - BOX_FLOOR, s["length"])},
            {"type": "Artificial", "TekerTransformlari": names, "MerkezNoktasi": "CenterOfMass",
             "FrenLambalari": "BrakeLights", "MotorSesi": "Sounds/Engine", "TekerHizi": 5, "MotorGucu": s["speed"],
             "HareketEdiyorMu": True, "Noktalar": [], "BulunduguNokta": 0},
        ],
        "children": children,
    }


# ---- the police car ----

POLICE = dict(length=4.4, width=1.8, height=1.42, cabin_height=0.62, cabin_length=2.2, cabin_offset=-0.25,
              nose_shape=0, tail_shape=1, bevel=0.07)


def police_wheel(name, x, z):
    return {"name": name, "position": v3(x, 0.4081, z), "components": [{
        "type": "PhysicsWheel", "radius": 0.32, "mass": 20, "suspension_distance": 0.2,
        "suspension_spring": {"spring": 38000, "damper": 4800, "target_position": 0.5},
        "force_app_point_distance": 0.3,
        "forward_friction": {"extremum_slip": 0.4, "extremum_value": 1, "asymptote_slip": 0.8, "asymptote_value": 0.8,
                             "stiffness": 1.9},
        "sideways_friction": {"extremum_slip": 0.2, "extremum_value": 1, "asymptote_slip": 0.5,
                              "asymptote_value": 0.75, "stiffness": 1.6}}]}


def light_bar(roof_y):
    def lamp(name, x, colour, glow):
        return {"name": name, "position": v3(x, roof_y + 0.12, 0), "components": [
            renderer({"generator": "box", "size": [0.5, 0.13, 0.24], "bevel": 0.02, "color": colour}, emissive=glow,
                     cast_shadows=False),
            {"type": "LensFlare", "brightness": 1.4, "size": 1.6, "color": glow}]}
    return {"name": "LightBar", "components": [{"type": "SirenLights", "Blue": "Chassis/LightBar/Blue",
                                                "Red": "Chassis/LightBar/Red", "Period": 0.5}],
            "children": [
                {"name": "Base", "position": v3(0, roof_y + 0.04, 0), "components": [
                    renderer({"generator": "box", "size": [1.2, 0.08, 0.3], "bevel": 0.02, "color": "#202226"})]},
                {"name": "BlueDim", "position": v3(-0.3, roof_y + 0.12, 0), "components": [
                    renderer({"generator": "box", "size": [0.48, 0.11, 0.22], "color": "#1A2A66"})]},
                {"name": "RedDim", "position": v3(0.3, roof_y + 0.12, 0), "components": [
                    renderer({"generator": "box", "size": [0.48, 0.11, 0.22], "color": "#661A1A"})]},
                lamp("Blue", -0.3, "#3060FF", "#2050FF"),
                lamp("Red", 0.3, "#FF3030", "#FF2020")]}


def police_car():
    s = POLICE
    chassis_y = 0.91
    roof_y = s["height"] / 2
    half_track, axle = 0.83, 1.4
    wheel_names = ["WheelColliderFL", "WheelColliderFR", "WheelColliderRL", "WheelColliderRR"]
    model_names = ["WheelFL", "WheelFR", "WheelRL", "WheelRR"]
    at = [(-half_track, axle), (half_track, axle), (-half_track, -axle), (half_track, -axle)]
    band = {"name": "Band", "components": [renderer(
        {"generator": "box", "size": v3(s["width"] + 0.02, 0.16, s["length"] * 0.62), "color": "#1B3C8C"})],
        "position": v3(0, -0.12, -0.1)}
    chassis = {"name": "Chassis", "position": v3(0, chassis_y, 0), "children": [
        *body_parts(s, "#E9EAEC", 0), band, light_bar(roof_y)]}
    return {
        "name": "Police",
        "tag": "Police",
        "components": [
            {"type": "RigidBody", "mass": 1300, "drag": 0.05, "angular_drag": 0.05, "max_angular_velocity": 5},
            {"type": "ArtificialPolis", "WheelsTransforms": model_names, "WheelsColliders": wheel_names,
             "CenterOfMass": "CenterOfMass", "Engine": "Sounds/Engine", "Moving": True, "Points": [""],
             "LocationPoint": 0},
        ],
        "children": [
            {"name": "Uper", "components": [{"type": "BoxCollider", "center": v3(0, chassis_y, 0),
                                             "size": v3(s["width"], 1.3, s["length"])}]},
            # Not tagged: the one "CenterofMass" in a map is the player car's.
            {"name": "CenterOfMass", "position": [0, 0.3, 0.1]},
            chassis,
            *[police_wheel(n, x, z) for n, (x, z) in zip(wheel_names, at)],
            *[wheel_model(n, x, 0.32, z, 0.32, 0.23, "#D0D3D8") for n, (x, z) in zip(model_names, at)],
            {"name": "Sounds", "children": [
                {"name": "Engine", "components": [{"type": "AudioSource", "clip": "engine", "loop": True,
                                                   "volume": 0.5, "play_on_awake": True}]},
                {"name": "Siren", "components": [{"type": "AudioSource", "clip": "siren", "loop": True,
                                                  "volume": 0.45, "play_on_awake": True}]}]},
        ],
    }


def templates():
    out = {}
    for model, paints in PAINTS.items():
        for paint_name, paint in paints:
            t = traffic_car(model, paint_name, paint)
            out[t["name"]] = t
    out["Police"] = police_car()
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output-dir", default=DEFAULT_DIR)
    args = parser.parse_args()
    os.makedirs(args.output_dir, exist_ok=True)
    for name, t in templates().items():
        with open(os.path.join(args.output_dir, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(t, indent=1) + "\n")


if __name__ == "__main__":
    main()
