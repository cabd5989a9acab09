#!/usr/bin/env python3
"""Writes the twelve player cars: content/templates/cars/CarN.json (the car the maps spawn) and
content/templates/cars/CarNShowroom.json (the same car as a display model for the garage) for
N = 0..11, each from ONE description in CARS below.

    python3 scripts/cars/cars.py [--output-dir DIR]

A description holds everything that makes one car itself: its body's shape and paint, wheels,
lamps and exhausts, its price, and its tuning (mass, centre of mass, engine, gears, brakes, tyre
grip, drive). Everything the cars share (the lamp and effect rigs, the sounds, the tyre curve) is
written once below, so a change there reaches every car. The same script always writes the same
bytes."""
import argparse
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # run from the tests too: leave no caches in the source tree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import mods  # noqa: E402  the garage's looks: parts, wheel models and their keys
DEFAULT_OUTPUT = os.path.join(HERE, "..", "..", "content", "templates", "cars")
sys.path.insert(0, HERE)
import driver  # noqa: E402  the driver figures seated in every map car

# ---- the cars ----
# Tuning numbers sit in each car's "tune" table; the handling suite (bench/handling_bench) shows
# what they do. Body numbers feed the car_body, car_glass and car_lamps generators alike, so the
# three line up; "clearance" is the gap from the ground to the body's underside. "brake" is the
# brake torque, half of it on each wheel while braking; the body's own drag while braking does
# much of the stopping, so these stop each car from 60 in 32-36 m.
# A body's "color" and "glass" say how the car was drawn up; what it wears is the garage's paint
# and glass tint (scripts/cars/mods.py), amber and grey until the player picks others.
CARS = [
    {   # 0: a small front-driven hatchback, everybody's first car
        "name": "Pica", "price": 0,
        "body": {"color": "#1F4FA8", "glass": "#1A2A3AA0", "length": 3.9, "width": 1.74, "height": 1.42,
                 "cabin_height": 0.6, "cabin_length": 2, "cabin_offset": -0.3, "nose_shape": 0, "tail_shape": 2,
                 "bevel": 0.07, "clearance": 0.2},
        "interior": [-0.35, 0.54, -0.4],
        "wheels": {"x": 0.825, "front_z": 1.25, "rear_z": -1.2, "radius": 0.31, "width": 0.22,
                   "rim_style": 0, "rim_radius": 0.205, "rim_color": "#D8DCE2", "travel": 0.1962},
        "exhausts": [0.5], "exhaust_y": 0.13,
        "tyre_smoke": {"rate": 30, "max_particles": 80},
        "tune": {"mass": 1100, "center_of_mass": [0, 0.32, 0.15], "drive": "FWD", "steer_angle": 32,
                 "gears": [22, 45, 70, 95, 125, 200], "torque": 1100, "max_speed": 120, "brake": 580,
                 "anti_roll": 9000, "lean": [4, 4], "natural_frequency": 10, "damping_ratio": 0.8,
                 "rear_sideways_grip": None, "rear_let_go": 0.5},
    },
    {   # 1: a rear-driven saloon with a boot spoiler
        "name": "Ronda", "price": 0,
        "body": {"color": "#A3161C", "glass": "#182430A8", "length": 4.35, "width": 1.84, "height": 1.24,
                 "cabin_height": 0.5, "cabin_length": 1.9, "cabin_offset": -0.25, "nose_shape": 1, "tail_shape": 1,
                 "bevel": 0.07, "clearance": 0.17},
        "interior": [-0.37, 0.46, -0.4],
        "wheels": {"x": 0.87, "front_z": 1.38, "rear_z": -1.32, "radius": 0.34, "width": 0.26,
                   "rim_style": 2, "rim_radius": 0.238, "rim_color": "#CDD3DC", "travel": 0.1962},
        "exhausts": [-0.45, 0.45], "exhaust_y": 0.13,
        "spoiler": {"width": 1.5, "height": 0.24, "chord": 0.3, "style": 1, "color": "#121214", "from_tail": 0.27},
        "tyre_smoke": {"rate": 18, "max_particles": 60},
        "tune": {"mass": 1250, "center_of_mass": [0, 0.3, 0.25], "drive": "RWD", "steer_angle": 30,
                 "gears": [30, 58, 86, 114, 142, 215], "torque": 1500, "max_speed": 140, "brake": 780,
                 "anti_roll": 10000, "lean": [4, 4], "natural_frequency": 10, "damping_ratio": 0.8,
                 "rear_sideways_grip": 1.25},
    },
    {   # 2: a rear-driven coupé with a bonnet scoop, the first-run car and a forgiving drifter
        "name": "Kestrel", "price": 0,
        "body": {"color": "#1E5E3A", "glass": "#161E28B0", "length": 4.7, "width": 1.92, "height": 1.32,
                 "cabin_height": 0.52, "cabin_length": 2, "cabin_offset": -0.45, "nose_shape": 1, "tail_shape": 0,
                 "bevel": 0.08, "clearance": 0.2},
        "interior": [-0.39, 0.5, -0.55],
        "wheels": {"x": 0.905, "front_z": 1.5, "rear_z": -1.42, "radius": 0.36, "width": 0.28,
                   "rim_style": 4, "rim_radius": 0.259, "rim_color": "#C9A34A", "travel": 0.2422},
        "exhausts": [-0.55, -0.4, 0.4, 0.55], "exhaust_y": 0.13,
        "hood_scoop": {"z": 1.41, "color": "#1A1A1C"},
        "tyre_smoke": {"rate": 18, "max_particles": 60},
        "tune": {"mass": 1450, "center_of_mass": [0, 0.34, 0.3], "drive": "RWD", "steer_angle": 30,
                 "gears": [32, 64, 96, 128, 160, 235], "torque": 1800, "max_speed": 160, "brake": 910,
                 "anti_roll": 11000, "lean": [4, 3.5], "natural_frequency": 9, "damping_ratio": 0.9,
                 "rear_sideways_grip": 1.25},
    },
    {   # 3: a front-driven hot hatch, the small car made quick
        "name": "Brisa", "price": 4500,
        "body": {"color": "#E8C21A", "glass": "#1A2430A8", "length": 4.05, "width": 1.78, "height": 1.4,
                 "cabin_height": 0.56, "cabin_length": 1.95, "cabin_offset": -0.3, "nose_shape": 0, "tail_shape": 0,
                 "bevel": 0.07, "clearance": 0.16},
        "wheels": {"x": 0.845, "front_z": 1.3, "rear_z": -1.25, "radius": 0.32, "width": 0.23,
                   "rim_style": 1, "rim_radius": 0.22, "rim_color": "#2A2C30", "travel": 0.1962},
        "exhausts": [-0.5, -0.38], "exhaust_y": 0.12,
        "spoiler": {"width": 1.3, "height": 0.1, "chord": 0.24, "style": 3, "color": "#16171A", "from_tail": 0.14},
        "tyre_smoke": {"rate": 30, "max_particles": 80},
        "tune": {"mass": 1150, "center_of_mass": [0, 0.31, 0.15], "drive": "FWD", "steer_angle": 32,
                 "gears": [24, 48, 74, 100, 130, 210], "torque": 1250, "max_speed": 128, "brake": 650,
                 "anti_roll": 9500, "lean": [4, 4], "natural_frequency": 10, "damping_ratio": 0.8,
                 "rear_sideways_grip": None, "rear_let_go": 0.5},
    },
    {   # 4: a rear-driven sports saloon, the family car with a big engine
        "name": "Solano", "price": 9000,
        "body": {"color": "#7E8791", "glass": "#141C26B0", "length": 4.6, "width": 1.86, "height": 1.3,
                 "cabin_height": 0.5, "cabin_length": 2.05, "cabin_offset": -0.3, "nose_shape": 0, "tail_shape": 1,
                 "bevel": 0.07, "clearance": 0.16},
        "wheels": {"x": 0.88, "front_z": 1.42, "rear_z": -1.36, "radius": 0.34, "width": 0.26,
                   "rim_style": 3, "rim_color": "#B8BEC6", "rim_radius": 0.24, "travel": 0.1962},
        "exhausts": [-0.55, 0.55], "exhaust_y": 0.13,
        "spoiler": {"width": 1.4, "height": 0.08, "chord": 0.22, "style": 3, "color": "#7E8791", "from_tail": 0.16},
        "tyre_smoke": {"rate": 18, "max_particles": 60},
        "tune": {"mass": 1490, "center_of_mass": [0, 0.32, 0.32], "drive": "RWD", "steer_angle": 30,
                 "gears": [30, 60, 90, 118, 146, 220], "torque": 1700, "max_speed": 148, "brake": 840,
                 "anti_roll": 10500, "lean": [4, 4], "natural_frequency": 10, "damping_ratio": 0.85,
                 "rear_sideways_grip": 1.32, "front_sideways_grip": 1.06, "forward_stiffness": 1.9},
    },
    {   # 5: a rear-driven pickup with an open load bed: heavy, tall and torquey
        "name": "Mule", "price": 15000,
        "body": {"color": "#B08A55", "glass": "#18202AA8", "length": 5.2, "width": 1.9, "height": 1.62,
                 "cabin_height": 0.6, "cabin_length": 1.85, "cabin_offset": 0.5, "nose_shape": 1, "tail_shape": 3,
                 "bevel": 0.08, "clearance": 0.26},
        "wheels": {"x": 0.89, "front_z": 1.68, "rear_z": -1.55, "radius": 0.39, "width": 0.27,
                   "rim_style": 3, "rim_radius": 0.25, "rim_color": "#9EA3AA", "travel": 0.2422},
        "exhausts": [0.62], "exhaust_y": 0.1,
        "tyre_smoke": {"rate": 18, "max_particles": 60},
        "tune": {"mass": 1570, "center_of_mass": [0, 0.4, 0.33], "drive": "RWD", "steer_angle": 30,
                 "gears": [28, 56, 84, 110, 138, 200], "torque": 2100, "max_speed": 140, "brake": 1100,
                 "anti_roll": 13000, "lean": [4, 4], "natural_frequency": 9.4, "damping_ratio": 0.9,
                 "rear_sideways_grip": 1.26, "front_sideways_grip": 1.03, "forward_stiffness": 1.87},
    },
    {   # 6: a rear-driven muscle car: a long bonnet with a shaker scoop, a short deck
        "name": "Thunderhead", "price": 28000,
        "body": {"color": "#D9661A", "glass": "#161C24B0", "length": 4.85, "width": 1.95, "height": 1.32,
                 "cabin_height": 0.5, "cabin_length": 1.7, "cabin_offset": -0.85, "nose_shape": 1, "tail_shape": 1,
                 "bevel": 0.07, "clearance": 0.17},
        "wheels": {"x": 0.92, "front_z": 1.55, "rear_z": -1.4, "radius": 0.37, "width": 0.3,
                   "rim_style": 2, "rim_radius": 0.26, "rim_color": "#D0D4DA", "travel": 0.2422},
        "exhausts": [-0.68, -0.54, 0.54, 0.68], "exhaust_y": 0.12,
        "hood_scoop": {"z": 0.95, "color": "#1A1A1C", "style": 4},
        "spoiler": {"width": 1.5, "height": 0.1, "chord": 0.22, "style": 3, "color": "#121214", "from_tail": 0.14},
        "tyre_smoke": {"rate": 18, "max_particles": 60},
        "tune": {"mass": 1630, "center_of_mass": [0, 0.34, 0.25], "drive": "RWD", "steer_angle": 30,
                 "gears": [34, 66, 98, 130, 162, 240], "torque": 2000, "max_speed": 165, "brake": 1040,
                 "anti_roll": 12000, "lean": [4, 3.5], "natural_frequency": 8.1, "damping_ratio": 0.9,
                 "rear_sideways_grip": 1.26, "front_sideways_grip": 1.03, "forward_stiffness": 1.72},
    },
    {   # 7: a rear-driven drift coupé: light, slammed, a big wing and extra steering lock
        "name": "Corvo", "price": 45000,
        "body": {"color": "#E8E8EA", "glass": "#12181FB8", "length": 4.45, "width": 1.8, "height": 1.28,
                 "cabin_height": 0.5, "cabin_length": 1.85, "cabin_offset": -0.3, "nose_shape": 0, "tail_shape": 1,
                 "bevel": 0.07, "clearance": 0.14},
        "wheels": {"x": 0.85, "front_z": 1.36, "rear_z": -1.3, "radius": 0.34, "width": 0.27,
                   "rim_style": 4, "rim_radius": 0.25, "rim_color": "#A87A3A", "travel": 0.1962},
        "exhausts": [-0.5], "exhaust_y": 0.11,
        "spoiler": {"width": 1.6, "height": 0.32, "chord": 0.3, "style": 2, "color": "#121214", "from_tail": 0.26},
        "tyre_smoke": {"rate": 30, "max_particles": 80},
        "tune": {"mass": 1350, "center_of_mass": [0, 0.31, 0.31], "drive": "RWD", "steer_angle": 34,
                 "gears": [32, 64, 96, 128, 158, 230], "torque": 1650, "max_speed": 165, "brake": 910,
                 "anti_roll": 11000, "lean": [4, 3.5], "natural_frequency": 10, "damping_ratio": 0.9,
                 "rear_sideways_grip": 1.26, "front_sideways_grip": 1.06, "forward_stiffness": 2.14},
    },
    {   # 8: a rear-driven sports car with a fastback and a lip on its tail
        "name": "Strale", "price": 70000,
        "body": {"color": "#23262B", "glass": "#10161CB8", "length": 4.5, "width": 1.9, "height": 1.24,
                 "cabin_height": 0.48, "cabin_length": 1.75, "cabin_offset": -0.35, "nose_shape": 0, "tail_shape": 2,
                 "bevel": 0.07, "clearance": 0.15},
        "wheels": {"x": 0.895, "front_z": 1.4, "rear_z": -1.34, "radius": 0.35, "width": 0.29,
                   "rim_style": 4, "rim_radius": 0.26, "rim_color": "#C0C4CA", "travel": 0.1962},
        "exhausts": [-0.34, -0.2, 0.2, 0.34], "exhaust_y": 0.12,
        "spoiler": {"width": 1.45, "height": 0.06, "chord": 0.2, "style": 0, "color": "#23262B", "from_tail": 0.12},
        "tyre_smoke": {"rate": 18, "max_particles": 60},
        "tune": {"mass": 1720, "center_of_mass": [0, 0.3, 0.39], "drive": "RWD", "steer_angle": 30,
                 "gears": [36, 70, 104, 138, 170, 250], "torque": 2100, "max_speed": 178, "brake": 1100,
                 "anti_roll": 12000, "lean": [3.5, 3.5], "natural_frequency": 10, "damping_ratio": 0.9,
                 "rear_sideways_grip": 1.21, "forward_stiffness": 2.29},
    },
    {   # 9: a light rear-driven roadster, open to the sky
        "name": "Falcata", "price": 110000,
        "body": {"color": "#2E9AA6", "glass": "#1A2832A0", "length": 4.0, "width": 1.78, "height": 1.16,
                 "cabin_height": 0.4, "cabin_length": 1.3, "cabin_offset": -0.4, "nose_shape": 0, "tail_shape": 1,
                 "bevel": 0.06, "clearance": 0.13, "cabin_style": 1},
        "wheels": {"x": 0.845, "front_z": 1.3, "rear_z": -1.2, "radius": 0.33, "width": 0.26,
                   "rim_style": 3, "rim_radius": 0.24, "rim_color": "#D8DCE2", "travel": 0.1962},
        "exhausts": [-0.3, 0.3], "exhaust_y": 0.11,
        "tyre_smoke": {"rate": 18, "max_particles": 60},
        "tune": {"mass": 1500, "center_of_mass": [0, 0.28, 0.24], "drive": "RWD", "steer_angle": 32,
                 "gears": [36, 70, 104, 138, 172, 255], "torque": 1600, "max_speed": 185, "brake": 880,
                 "anti_roll": 10000, "lean": [3.5, 3.5], "natural_frequency": 10, "damping_ratio": 0.9,
                 "rear_sideways_grip": 1.19, "front_sideways_grip": 0.96, "forward_stiffness": 1.8},
    },
    {   # 10: a mid-engined rear-driven super car, a wedge with its cabin forward
        "name": "Tempesta", "price": 170000,
        "body": {"color": "#8CC63F", "glass": "#0E1418C0", "length": 4.5, "width": 2.0, "height": 1.12,
                 "cabin_height": 0.42, "cabin_length": 1.7, "cabin_offset": 0.15, "nose_shape": 2, "tail_shape": 1,
                 "bevel": 0.06, "clearance": 0.12},
        "wheels": {"x": 0.94, "front_z": 1.42, "rear_z": -1.36, "radius": 0.36, "width": 0.31,
                   "rim_style": 4, "rim_radius": 0.27, "rim_color": "#2A2A2E", "travel": 0.1962},
        "exhausts": [-0.16, 0.16], "exhaust_y": 0.14,
        "spoiler": {"width": 1.7, "height": 0.26, "chord": 0.32, "style": 1, "color": "#121214", "from_tail": 0.3},
        "tyre_smoke": {"rate": 18, "max_particles": 60},
        "tune": {"mass": 1550, "center_of_mass": [0, 0.3, 0.35], "drive": "RWD", "steer_angle": 30,
                 "gears": [40, 78, 116, 152, 186, 270], "torque": 2000, "max_speed": 192, "brake": 1240,
                 "anti_roll": 13000, "lean": [3, 3], "natural_frequency": 10, "damping_ratio": 0.9,
                 "rear_sideways_grip": 1.28, "front_sideways_grip": 1.05, "forward_stiffness": 2.1},
    },
    {   # 11: a rear-driven hyper car: the lowest, widest and fastest
        "name": "Zenith", "price": 250000,
        "body": {"color": "#6A1FB0", "glass": "#0C1016C8", "length": 4.75, "width": 2.08, "height": 1.1,
                 "cabin_height": 0.4, "cabin_length": 1.75, "cabin_offset": 0.05, "nose_shape": 2, "tail_shape": 2,
                 "bevel": 0.06, "clearance": 0.1},
        "wheels": {"x": 0.975, "front_z": 1.5, "rear_z": -1.44, "radius": 0.36, "width": 0.33,
                   "rim_style": 4, "rim_radius": 0.27, "rim_color": "#C9A34A", "travel": 0.1962},
        "exhausts": [-0.22, 0, 0.22], "exhaust_y": 0.15,
        "spoiler": {"width": 1.8, "height": 0.3, "chord": 0.34, "style": 2, "color": "#0E0E10", "from_tail": 0.32},
        "tyre_smoke": {"rate": 18, "max_particles": 60},
        "tune": {"mass": 1550, "center_of_mass": [0, 0.3, 0.35], "drive": "RWD", "steer_angle": 30,
                 "gears": [42, 82, 122, 160, 196, 285], "torque": 1850, "max_speed": 200, "brake": 1170,
                 "anti_roll": 14000, "lean": [3, 3], "natural_frequency": 10, "damping_ratio": 0.9,
                 "rear_sideways_grip": 1.2, "front_sideways_grip": 1.05, "forward_stiffness": 2.3},
    },
]

# ---- what every car shares ----
LAMP_HEAD = "#FFF4DA"
LAMP_TAIL = "#B0140E"
LAMPS_GLOW = "#3A2A20"
STEERING_WHEEL = "#1A1A1D"
PIPE = "#9CA0A8"
BARREL = "#141416"
SMOKE_TYRE = ["#A6A6A6A3", "#B2B3B680", "#BCBDC058", "#C4C5C830", "#C8C9CC00"]
SMOKE_IDLE = ["#C8CACE50", "#C8CACE38", "#C8CACE24", "#C8CACE10", "#C8CACE00"]
SMOKE_HEAVY = ["#55585E90", "#6A6D7270", "#7E818650", "#92959A28", "#A0A3A800"]
BOOST_SPARKS = ["#B8D4FFFF", "#7AA8FFE0", "#4A7CFFA0", "#2A50E060", "#1A30C000"]
SPRING = {"spring": 35000, "damper": 4500, "target_position": 0.5}
FORWARD_FRICTION = {"extremum_slip": 0.4, "extremum_value": 1, "asymptote_slip": 0.8, "asymptote_value": 0.8,
                    "stiffness": 1.9}
# The share of their sideways and braking grip the rear tyres give up while braked with the grip
# let go (the handbrake), all their curve lost: the tail swings out of a throw while the front
# tyres steer, and the handbrake alone stops the car later than the brake. The front-driven cars'
# rear tyres let go half as far: they throw the car 23-26 degrees and it stays in its smoke.
REAR_LET_GO = 1.0
# How far the rear tyres' force turns to the way they slide once past their peak: spun up in a
# drift they push the car along its path; the front tyres keep steering through a wheelspin.
REAR_SLIDE_TURN = 1.0
CORNERS = ["FL", "FR", "RL", "RR"]
# The body and everything fixed on it, raised, lowered and tilted by the garage's sliders.
SHELL = "Chassis/Shell"
# The visible tyres, whose model the garage's wheel choice sets.
TYRES = [f"Wheel{c}/Tyre" for c in CORNERS]


def r4(v):
    """Positions are written to a tenth of a millimetre."""
    v = round(v, 4)
    return int(v) if v == int(v) else v


def vec(*v):
    return [r4(x) for x in v]


def renderer(mesh, **extra):
    return dict({"type": "MeshRenderer", "mesh": mesh}, **extra)


def lit(mesh, emissive):
    return renderer(mesh, emissive=emissive, cast_shadows=False)


def cylinder(radius, height, segments, axis, color):
    return {"generator": "cylinder", "radius": radius, "height": height, "segments": segments, "axis": axis,
            "color": color}


def box(size, color):
    return {"generator": "box", "size": size, "color": color}


def flare(brightness, size, color):
    return {"type": "LensFlare", "brightness": brightness, "size": size, "color": color}


def obj(name, position=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update({k: v for k, v in extra.items() if k in ("tag", "active")})
    if position is not None:
        o["position"] = position
    if "rotation" in extra:
        o["rotation"] = extra["rotation"]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def smoke(rate, lifetime, speed, spread, start, grow, gravity, most, colors, emit=False):
    e = {"type": "ParticleEmitter", "emit": emit, "rate": rate, "lifetime": lifetime, "start_speed": speed,
         "spread": spread, "start_size": start, "max_size": grow}
    if gravity is not None:
        e["gravity"] = gravity
    e.update({"max_particles": most, "simulation_space": "World", "color_over_lifetime": colors})
    return e


class Shape:
    """The body's heights as the car_body generator makes them (src/vehicle/MeshGenCarShape.cpp),
    so lamps, exhausts and the steering wheel sit where the body is."""

    def __init__(self, body):
        self.b = body
        h = body["height"]
        self.bottom = -h * 0.5
        self.body_height = h - body["cabin_height"]
        self.deck = self.bottom + self.body_height
        self.nose = body["length"] * 0.5
        self.tail = -self.nose
        self.cabin_front = body["cabin_offset"] + body["cabin_length"] * 0.5
        self.cabin_rear = body["cabin_offset"] - body["cabin_length"] * 0.5
        face_low = self.bottom + body["bevel"]
        nose_top = self.bottom + [0.6, 0.85, 0.38][body["nose_shape"]] * self.body_height
        tail_top = self.bottom + [0.82, 0.7, 0.62, 1][body["tail_shape"]] * self.body_height
        self.tail_lamp = (face_low + 0.5 * (tail_top - face_low), face_low + 0.85 * (tail_top - face_low))
        self.head_lamp_y = face_low + 0.65 * (nose_top - face_low)  # the middle of the head lamps
        self.tail_lamp_height = 0.35 * (tail_top - face_low)
        self.lamp_x = body["width"] * 0.31  # the middle of the lamp blocks car_lamps makes

    def tail_top_at(self, z):
        """The top of the body's tail slope at z, from the tail's end face up to the deck."""
        shape, length = self.b["tail_shape"], self.b["length"]
        if shape == 3:
            return self.deck
        low = self.bottom + [0.82, 0.7, 0.62][shape] * self.body_height
        end = [min(self.tail + 0.06 * length, self.cabin_rear), min(self.tail + 0.12 * length, self.cabin_rear),
               self.cabin_rear][shape]
        share = min(max((z - self.tail) / (end - self.tail), 0), 1)
        return low + share * (self.deck - low)

    def mesh(self, generator, color, **extra):
        m = {"generator": generator, "color": color}
        m.update(extra)
        for k in ("length", "width", "height", "cabin_height", "cabin_length", "cabin_offset", "nose_shape",
                  "tail_shape", "bevel"):
            m[k] = self.b[k]
        if self.b.get("cabin_style", 0):
            m["cabin_style"] = self.b["cabin_style"]
        return m


# ---- the visual parts, shared by the map car and the showroom model ----

def body_parts(car, s, looks):
    """The body and what is fixed on it, inside the shell that the body's height and tilt move."""
    b = car["body"]
    parts = [
        obj("Body", components=[renderer(s.mesh("car_body", mods.PAINT_BASE), blob_shadow=True)]),
        obj("Glass", components=[renderer(s.mesh("car_glass", mods.GLASS_BASE), transparent=True)]),
        obj("Lamps", components=[renderer(s.mesh("car_lamps", LAMP_HEAD, tail_color=LAMP_TAIL), emissive=LAMPS_GLOW)]),
    ] + looks.shell_parts()
    parts.append(steering_wheel(vec(-0.36 * b["width"], s.deck + 0.16, s.cabin_front - 0.45)))
    return parts


# The steering wheel: a rim of straight pieces round a hub, with spokes at three, six and nine
# o'clock. The drivers' hands hold the rim about 0.165 m from the centre (driver.GRIP).
WHEEL_RIM = 0.155     # the middle of the rim's section
WHEEL_PIECES = 16


def steering_wheel(position):
    """Each piece is a child turned about the wheel's axis, its box lying at the top of the circle,
    so all pieces share one mesh and the turn direction cannot matter."""
    piece = 2 * math.pi * WHEEL_RIM / WHEEL_PIECES * 1.1
    rim = dict(box([r4(piece), 0.03, 0.035], STEERING_WHEEL), offset=[0, WHEEL_RIM, 0])
    spoke = dict(box([0.024, WHEEL_RIM, 0.018], STEERING_WHEEL), offset=[0, WHEEL_RIM * 0.5, 0.006])
    kids = [obj(f"Rim{k}", rotation=vec(0, 0, 360 * k / WHEEL_PIECES), components=[renderer(rim)])
            for k in range(WHEEL_PIECES)]
    kids += [obj(f"Spoke{k}", rotation=vec(0, 0, angle), components=[renderer(spoke)])
             for k, angle in enumerate((90, 180, 270))]
    return obj("SteeringWheel", position, [renderer(cylinder(0.045, 0.05, 10, "z", STEERING_WHEEL))], kids)


def cabin_shelter(b, s):
    """The cabin under the roof, from the floor to just below the roof's top face and between the
    windscreen's and the rear window's feet: the snow and the wet stay off the dashboard and the
    seats, while the roof, the bonnet and the boot lid take them."""
    bottom, top = s.deck - 0.3, b["height"] * 0.5 - 0.03
    return {"type": "WeatherShelter", "center": vec(0, (bottom + top) * 0.5, (s.cabin_front + s.cabin_rear) * 0.5),
            "size": vec(b["width"] - 0.08, top - bottom, s.cabin_front - s.cabin_rear)}


def pipe_z(s):
    return s.tail - 0.02


def pipes(car, s):
    y = s.bottom + car["exhaust_y"]
    return [obj(f"Pipe{i}", vec(x, y, pipe_z(s)), [renderer(cylinder(0.045, 0.22, 10, "z", PIPE))])
            for i, x in enumerate(car["exhausts"])]


def wheel_visuals(car):
    w = car["wheels"]
    out = []
    for c in CORNERS:
        x = -w["x"] if c[1] == "L" else w["x"]
        z = w["front_z"] if c[0] == "F" else w["rear_z"]
        tyre = {"generator": "wheel", "radius": w["radius"], "width": w["width"], "rim_style": w["rim_style"],
                "rim_radius": w["rim_radius"], "color": w["rim_color"]}
        barrel = obj("Barrel", vec(-0.2 * w["width"], 0, 0),
                     [renderer(cylinder(w["rim_radius"], 0.02, 14, "x", BARREL))])
        out.append(obj(f"Wheel{c}", vec(x, w["radius"], z), [], [
            obj("Tyre", components=[renderer(tyre)], children=[barrel], rotation=[0, 180 if c[1] == "L" else 0, 0])]))
    return out


def interior(car, s):
    """Where the dashboard camera looks from: the driver's head."""
    if "interior" in car:
        return car["interior"]
    b = car["body"]
    return vec(-0.2 * b["width"], s.deck + 0.36, b["cabin_offset"] - 0.1)


def chassis_y(car):
    b = car["body"]
    return b["clearance"] + b["height"] * 0.5


# ---- the map car ----

def lights(car, s):
    b = car["body"]
    nz, tz = s.nose + 0.03, s.tail - 0.03
    head_y = s.head_lamp_y
    tail_y = (s.tail_lamp[0] + s.tail_lamp[1]) * 0.5
    tail_h = s.tail_lamp_height
    lamp_w = 0.22 * b["width"]
    rev_x = 0.2 * b["width"] - 0.09
    ind_x = b["width"] * 0.5 - 0.07

    def pair(make):
        return [make("Left", -1), make("Right", 1)]

    head = obj("HeadLights", active=False, children=pair(
        lambda n, sx: obj("Flare" + n, vec(sx * s.lamp_x, head_y, nz), [flare(0.8, 0.85, "#FFF2D0")])))
    brake = obj("BrakeLights", children=pair(lambda n, sx: obj(n, vec(sx * s.lamp_x, tail_y, tz), [
        lit(box([lamp_w * 0.9, tail_h, 0.03], "#FF2A1A"), "#FF1808"),
        flare(0.55, 0.6, "#FF3020")])))
    reverse = obj("ReverseLights", active=False, children=pair(lambda n, sx: obj(n, vec(sx * rev_x, tail_y, tz), [
        lit(box([0.12, tail_h * 0.8, 0.03], "#FFFFFF"), "#F4F6FF"), flare(0.5, 0.5, "#E8EEFF")])))
    indicators = []
    for c in ["FL", "RL", "FR", "RR"]:
        x = -ind_x if c[1] == "L" else ind_x
        y, z = (head_y - 0.1, nz) if c[0] == "F" else (s.tail_lamp[1] + 0.05, tz)
        indicators.append(obj(f"Indicator{c}", vec(x, y, z), [
            lit(box([0.12, 0.06, 0.03], "#FFA020"), "#FF9010"), flare(0, 0.8, "#FFA62A")], active=False))
    return [head, brake, reverse, obj("Indicators", children=indicators)]


def exhaust(car, s):
    y = s.bottom + car["exhaust_y"]
    z = pipe_z(s)
    xs = car["exhausts"]
    fire = [obj(f"Flame{i}", vec(x, y, z - 0.26), children=[
        obj("Outer", components=[lit(cylinder(0.07, 0.36, 8, "z", "#FF8A24"), "#FF6A10")]),
        obj("Core", [0, 0, 0.1], [lit(cylinder(0.04, 0.2, 8, "z", "#6AA8FF"), "#4A90FF")]),
        obj("Glow", components=[flare(0.8, 0.7, "#FF9A40")])]) for i, x in enumerate(xs)]
    boost = [obj(f"Boost{i}", vec(x, y, z - 0.43), children=[
        obj("Jet", components=[lit(cylinder(0.08, 0.7, 8, "z", "#5AA0FF"), "#3C7CFF")]),
        obj("Glow", components=[flare(1, 1, "#7AB0FF")]),
        obj("Sparks", [0, 0, -0.3], [smoke(40, 0.25, 4, 12, 0.18, 0.05, None, 20, BOOST_SPARKS, emit=True)],
            rotation=[0, 180, 0])]) for i, x in enumerate(xs)]
    idle = [obj(f"IdleSmoke{i}", vec(x, y, z - 0.13), [smoke(6, 1.4, 0.6, 15, 0.08, 0.45, -0.03, 14, SMOKE_IDLE)],
                rotation=[-10, 180, 0]) for i, x in enumerate(xs)]
    heavy = [obj(f"HeavySmoke{i}", vec(x, y, z - 0.13), [smoke(22, 1.6, 1.4, 20, 0.15, 0.9, -0.04, 40, SMOKE_HEAVY)],
                 rotation=[-10, 180, 0]) for i, x in enumerate(xs)]
    return obj("Exhaust", children=pipes(car, s) + [obj("ExhaustFire", active=False, children=fire),
                                                    obj("ExhaustBoost", active=False, children=boost),
                                                    obj("NormalGas", children=idle),
                                                    obj("HeavyGas", children=heavy)])


def wheel_colliders(car):
    w, t = car["wheels"], car["tune"]
    y = w["radius"] + w["travel"] * 0.5
    out = []
    for c in CORNERS:
        x = -w["x"] if c[1] == "L" else w["x"]
        z = w["front_z"] if c[0] == "F" else w["rear_z"]
        wheel = {"type": "PhysicsWheel"}
        grip = t.get("front_sideways_grip") if c[0] == "F" else t["rear_sideways_grip"]
        if grip is not None:
            wheel["sideways_grip"] = grip
        if c[0] == "R":
            wheel["let_go_grip"] = t.get("rear_let_go", REAR_LET_GO)
            wheel["slide_turn"] = t.get("rear_slide_turn", REAR_SLIDE_TURN)
        wheel.update({"radius": w["radius"], "mass": 20, "suspension_distance": w["travel"],
                      "suspension_spring": dict(SPRING), "force_app_point_distance": 0.3,
                      "forward_friction": dict(FORWARD_FRICTION, stiffness=t.get("forward_stiffness", 1.9))})
        ts = car["tyre_smoke"]
        out.append(obj(f"WheelCollider{c}", vec(x, y, z), [
            wheel, {"type": "WheelEffects", "skidTrailPrefab": "effects/SkidTrail"}], [
            obj("TyreSmoke", vec(0, -(y - 0.12), -0.1 if c[0] == "F" else -0.25),
                [smoke(ts["rate"], 2.2, 1.1, 30, 0.35, 1, -0.06, ts["max_particles"], SMOKE_TYRE)],
                rotation=[-25, 180, 0])]))
    return out


def sounds():
    def source(name, clip, volume, **extra):
        a = {"type": "AudioSource", "clip": clip}
        for k in ("loop", "play_on_awake", "mute"):
            if extra.get(k):
                a[k] = True
        a["volume"] = volume
        if "pitch" in extra:
            a["pitch"] = extra["pitch"]
        return obj(name, components=[a])

    return obj("Sounds", children=[
        source("Engine", "engine", 0.3, loop=True, play_on_awake=True, pitch=0.5),
        source("Gear", "gear", 0.55),
        source("Speed", "rain", 0, loop=True, play_on_awake=True, pitch=0.55),
        source("Indicator", "indicator", 0.5, loop=True, play_on_awake=True, mute=True),
        source("Impact0", "crash", 0.8, pitch=0.85),
        source("Impact1", "crash", 0.8, pitch=1.0),
        source("Impact2", "crash", 0.75, pitch=1.2),
        source("SkidGrass", "skid_grass", 0.6, loop=True, mute=True),
        source("SkidRoad", "skid", 0.6, loop=True, mute=True),
    ])


def controller(car):
    t = car["tune"]
    n = len(car["exhausts"])
    return {
        "type": "CarPhysics",
        "WheelsTransforms": [f"Wheel{c}" for c in CORNERS],
        "WheelsColliders": [f"WheelCollider{c}" for c in CORNERS],
        "SteerAngle": t["steer_angle"], "GearRatio": t["gears"], "EngineTorque": t["torque"],
        "MaxSpeed": t["max_speed"], "ReverseMaxSpeed": 40, "BrakeTorgue": t["brake"],
        "CenterOfMass": "CenterofMass", "Chassis": "Chassis", "SteeringWheeling": "Chassis/Shell/SteeringWheel",
        "ChassisVerticalLean": t["lean"][0], "ChassisHorizontalLean": t["lean"][1], "AntiRolling": t["anti_roll"],
        "_wheelTypeChoise": t["drive"], "AutoBraking": False, "naturalFrequency": t["natural_frequency"],
        "dampingRatio": t["damping_ratio"], "forceShift": 0.03, "TurningUp": 5, "setSuspensionDistance": True,
        "Heading": "Chassis/Shell/HeadLights", "Braking": "Chassis/Shell/BrakeLights", "Reversing": "Chassis/Shell/ReverseLights",
        "Indicatoring": [f"Chassis/Shell/Indicators/Indicator{c}" for c in ["FL", "RL", "FR", "RR"]],
        "Engine": "Sounds/Engine", "Gearing": "Sounds/Gear", "Speeding": "Sounds/Speed",
        "Indicator": "Sounds/Indicator", "Impacting": [f"Sounds/Impact{i}" for i in range(3)],
        "Skidmarksing": ["Sounds/SkidGrass", "Sounds/SkidRoad"], "Skidmarks": "Skidmarks",
        "Sparkleting": "effects/Sparks", "ExhaustFire": "Chassis/Shell/Exhaust/ExhaustFire",
        "ExhaustBoost": "Chassis/Shell/Exhaust/ExhaustBoost",
        "SkidingSmoker": [f"WheelCollider{c}/TyreSmoke" for c in CORNERS],
        "NormalExhaustGas": [f"Chassis/Shell/Exhaust/NormalGas/IdleSmoke{i}" for i in range(n)],
        "HeavyExhaustGas": [f"Chassis/Shell/Exhaust/HeavyGas/HeavySmoke{i}" for i in range(n)],
    }


def map_car(index, car):
    b, t = car["body"], car["tune"]
    s = Shape(b)
    cy = chassis_y(car)
    upper_h = b["height"] - 0.12
    looks = mods.Looks(index, car, s, SHELL)
    return {
        "name": f"Car{index}",
        "tag": "Player",
        "components": [
            {"type": "RigidBody", "mass": t["mass"], "drag": 0.05, "angular_drag": 0.05, "max_angular_velocity": 5,
             "center_of_mass": t["center_of_mass"]},
            controller(car),
            driver.interaction(),
            looks.component(TYRES),
        ],
        "children": [
            obj("Uper", components=[{"type": "BoxCollider", "center": [0, cy, 0],
                                     "size": [b["width"], upper_h, b["length"]]}]),
            obj("CenterofMass", t["center_of_mass"], tag="CenterofMass"),
            obj("Chassis", vec(0, cy + mods.stance_lift(index), 0), children=[
                obj("Shell", components=[cabin_shelter(b, s)],
                    children=driver.seat(car, s, body_parts(car, s, looks) + lights(car, s) + [exhaust(car, s)])),
                obj("Interior", interior(car, s), tag="Interior")]),
        ] + wheel_colliders(car) + wheel_visuals(car) + looks.root_parts() + [obj("Skidmarks"), sounds()],
    }


# ---- the showroom model: what the car looks like standing still, and nothing that drives it ----

def showroom_car(index, car):
    s = Shape(car["body"])
    looks = mods.Looks(index, car, s, SHELL)
    return {
        "name": f"Car{index}Showroom",
        "components": [looks.component(TYRES)],
        "children": [obj("Chassis", vec(0, chassis_y(car) + mods.stance_lift(index), 0), children=[
            obj("Shell", children=body_parts(car, s, looks) + [obj("Exhaust", children=pipes(car, s))])])]
        + wheel_visuals(car) + looks.root_parts(),
    }


def write(path, doc):
    text = json.dumps(doc, indent=1) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output-dir", default=DEFAULT_OUTPUT)
    args = parser.parse_args()
    os.makedirs(args.output_dir, exist_ok=True)
    for i, car in enumerate(CARS):
        write(os.path.join(args.output_dir, f"Car{i}.json"), map_car(i, car))
        write(os.path.join(args.output_dir, f"Car{i}Showroom.json"), showroom_car(i, car))


if __name__ == "__main__":
    main()
