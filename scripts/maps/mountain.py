#!/usr/bin/env python3
"""Writes content/scenes/Mountain.json: a snowy mountain pass. A village of chalets on a small
grid of 12 m streets, with a cleared car park south of it; north of it the pass, a road that
zig-zags through four hairpins between pine woods; at its top a frozen lake to drift on (its ice
gives the tyres a third of their grip), with two ramps on the ice; snow everywhere else, tagged
as grass for the ground rules; peaks all round beyond the map's edge.

    python3 scripts/maps/mountain.py [--output FILE]

The furniture (settings, spawn, camera rig, driving interface, Admob) is City's, moved to this
map's start, under a pale winter sky, with the weather running snow. The same script always writes the same bytes."""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # run from the tests too: leave no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import map_furniture  # noqa: E402
import map_missions  # noqa: E402
from map_props import building, edge_walls, lamp, pine  # noqa: E402
from map_roads import (KERB, STREET, STREET_WIDTH, VERGE_TOP, road_centre_line, road_piece,  # noqa: E402
                       square_grid_streets, winding_road)
from map_traffic import block_loops, police  # noqa: E402
from scene_parts import (disc, group, kerbed_slab, mesh, mesh_collider, obj, renderer, slab)  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(HERE, "..", "..", "content", "scenes", "Mountain.json")

# ---- palette ----
SNOW = "#E8EDF2"
SNOW_SHADE = "#D9E0E8"
PAVING = "#B9C0C6"
ICE = "#BFDDEB"
PINES = ("#2A5A3A", "#244F35", "#31664A")
CHALETS = [{"color": "#8A5A3A", "window_color": "#F2D9A0", "ledge_color": "#E9EEF2"},
           {"color": "#B9A58C", "window_color": "#2E3A46", "ledge_color": "#E9EEF2"},
           {"color": "#A2493A", "window_color": "#F2D9A0", "ledge_color": "#E9EEF2"},
           {"color": "#D8D2C4", "window_color": "#34404C", "ledge_color": "#8A5A3A"}]

# ---- heights ----
SNOWFIELD = -0.06         # the ground under everything
LAKE_TOP = 0.012          # the ice: above the snow, below the streets that run onto it
ICE_GRIP = 0.3            # what a tyre holds on the ice, as a share of what it holds on a road

# ---- the village ----
PITCH = 80
BLOCK = PITCH - STREET_WIDTH
GRID = [-120, -40, 40, 120]
HALF = STREET_WIDTH / 2
START = (-37, 60)         # northbound on the street at x -40, toward the pass

# ---- the pass: up the street at x -40 out of the village, then four hairpins ----
PASS_START = (GRID[1], GRID[-1] + HALF)
HAIRPIN = 16
PASS = [("straight", 60), ("bend", 1, 25), ("straight", 180), ("hairpin", -1, HAIRPIN), ("straight", 180),
        ("hairpin", 1, HAIRPIN), ("straight", 180), ("hairpin", -1, HAIRPIN), ("straight", 180),
        ("hairpin", 1, HAIRPIN), ("straight", 100), ("bend", -1, 25), ("straight", 72)]

# ---- the frozen lake at the top ----
LAKE = (110, 520)
LAKE_RADIUS = 90
# Laid out as City's drift lot round the lake's centre, so the same handling checks run on both:
# a ramp rising north 30 m east and 40 m south of the centre, one rising south 30 m west and 40 m
# north of it.
LAKE_RAMPS = [(LAKE[0] + 30, LAKE[1] - 40, 0), (LAKE[0] - 30, LAKE[1] + 40, 180)]
VILLAGE_RAMP = (-122.5, 0, 0)                    # west half of the street at x -120, rising north
# The car park south of the village, reached by the streets at x -40 and 40: laid out as City's
# drift lot (120 m of asphalt, its two ramps where the lot has them), so the handling checks that
# run there run here on ground of ordinary grip.
CAR_PARK = (0, -200)
CAR_PARK_SIZE = 124
CAR_PARK_RAMPS = [(CAR_PARK[0] + 30, CAR_PARK[1] - 40, 0), (CAR_PARK[0] - 30, CAR_PARK[1] + 40, 180)]

# ---- the edge ----
MAP_CENTRE = (30, 230)
MAP_HALF = 500
GROUND_HALF = 1250


def pass_line():
    return road_centre_line(PASS_START, 0, PASS)


# ---- ground, lake, peaks ----

def ground():
    out = [slab("Snowfield", MAP_CENTRE, (2 * GROUND_HALF, 2 * GROUND_HALF), SNOWFIELD, SNOW, tag="Grass",
                subdivisions=16)]
    ice = disc("Ice", (0, 0), LAKE_RADIUS, LAKE_TOP, ICE, tag="Ice", collider=True, segments=128)
    ice["components"][1]["tyre_grip"] = ICE_GRIP
    lake = [ice, disc("Shore", (0, 0), LAKE_RADIUS + 4, LAKE_TOP - 0.03, SNOW_SHADE, segments=128)]
    ramp = mesh("ramp", length=9, width=5, height=1.2, color="#D6E4EE")
    for k, (x, z, rot) in enumerate(LAKE_RAMPS):
        lake.append(obj(f"SnowRamp{k}", (x - LAKE[0], LAKE_TOP, z - LAKE[1]), (0, rot, 0),
                        components=[renderer(ramp), mesh_collider(ramp)]))
    out.append(obj("FrozenLake", (LAKE[0], 0, LAKE[1]), children=lake))
    return out + [car_park()]


def car_park():
    half = CAR_PARK_SIZE / 2
    cx, cz = CAR_PARK
    kids = [slab("Asphalt", (0, 0), (CAR_PARK_SIZE, CAR_PARK_SIZE), STREET, "#3A4049", tag="Road")]
    # The two streets down from the village's south edge to it.
    for k, x in enumerate((GRID[1], GRID[2])):
        kids.append(road_piece(f"Access{k}", (x - cx, GRID[0] - HALF - cz), 180, GRID[0] - HALF - (cz + half)))
    ramp = mesh("ramp", length=9, width=5, height=1.4, color="#C8A040")
    for k, (x, z, rot) in enumerate(CAR_PARK_RAMPS):
        kids.append(obj(f"Ramp{k}", (x - cx, STREET, z - cz), (0, rot, 0), components=[renderer(ramp), mesh_collider(ramp)]))
    for k, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        kids.append(lamp(f"Lamp{k}", sx * (half - 2), STREET, sz * (half - 2), 45 + 90 * k))
    return obj("CarPark", (cx, 0, cz), children=kids)


def peaks():
    """Mountains beyond the walls: tall snow-capped patches, seen but never reached."""
    patches = []
    size = 250
    cells = int(2 * GROUND_HALF / size)
    n = 0
    for i in range(cells):
        for k in range(cells):
            x0, z0 = -GROUND_HALF + i * size, -GROUND_HALF + k * size
            nx, nz = min(max(0, x0), x0 + size), min(max(0, z0), z0 + size)
            if max(abs(nx), abs(nz)) < MAP_HALF + 60:
                continue
            n += 1
            cx, cz = MAP_CENTRE[0] + x0 + size / 2, MAP_CENTRE[1] + z0 + size / 2
            height = 90 + 35 * ((i * 5 + k * 3) % 4)
            m = mesh("terrain_patch", size=size, resolution=8, height=height, seed=51 + (i + 2 * k) % 4,
                     color="#7F8993", high_color="#F4F7FA", offset=[cx, 0, cz])
            patches.append(obj(f"Peak{n}", (0, -height * 0.25, 0), components=[renderer(m)]))
    return [group("Peaks", patches), group("EdgeWalls", edge_walls(MAP_CENTRE, MAP_HALF))]


# ---- the village ----

def village_streets():
    pieces = square_grid_streets(GRID, subdivisions=4)
    ramp = mesh("ramp", length=8, width=4.5, height=1.1, color="#C8A040")
    x, z, rot = VILLAGE_RAMP
    pieces.append(obj("StreetRamp", (x, STREET, z), (0, rot, 0), components=[renderer(ramp), mesh_collider(ramp)]))
    return group("Streets", pieces)


def chalet(name, x, z, rng, big=False):
    w, d = (rng.randint(16, 20), rng.randint(12, 16)) if big else (rng.randint(8, 11), rng.randint(8, 10))
    floors = rng.randint(2, 3) if big else rng.randint(1, 2)
    return building(name, x, z, w, d, floors, rng.randrange(8), floor_height=3.0, rotation=90 * rng.randrange(2),
                    **rng.choice(CHALETS))


def block_children(cx, cz, rng):
    kids = [kerbed_slab("Pavement", (0, 0), (BLOCK, BLOCK), KERB, PAVING, tag="Pavement"),
            slab("Verge", (0, 0), (60, 60), VERGE_TOP, SNOW, tag="Grass"),
            lamp("Lamp0", 32.2, KERB, 32.2, 0), lamp("Lamp1", -32.2, KERB, -32.2, 180)]
    if (cx, cz) == (0, 0):
        kids.append(chalet("Inn", 0, -8, rng, big=True))
        kids.append(building("Church", 10, 16, 10, 18, 4, 2, floor_height=3.4, **CHALETS[3]))
        return kids
    for k, (hx, hz) in enumerate(((-16, -18), (16, -18), (-16, 18), (16, 18))):
        if rng.random() < 0.2:
            continue
        kids.append(chalet(f"Chalet{k}", hx, hz, rng))
    for k in range(5):
        kids.append(pine(f"Pine{k}", rng.uniform(-6, 6), VERGE_TOP, rng.uniform(-26, 26), rng, 0.8, PINES))
    return kids


def village():
    rng = random.Random(1)
    out = []
    n = 0
    for x0, x1 in zip(GRID, GRID[1:]):
        for z0, z1 in zip(GRID, GRID[1:]):
            n += 1
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            out.append(obj(f"Block{n}", (cx, 0, cz), children=block_children(cx, cz, rng)))
    return group("Village", out)


# ---- the pass and the woods ----

def mountain_pass():
    road, _, _, _ = winding_road("Pass", PASS_START, 0, PASS, SNOW, "Grass")
    return road


def woods():
    """Pines over the snow: never within 14 m of the pass's centre line, nor in the village or
    on the lake."""
    rng = random.Random(3)
    line = pass_line()
    trees = []
    tries = 0
    while len(trees) < 170 and tries < 6000:
        tries += 1
        x = rng.uniform(MAP_CENTRE[0] - MAP_HALF + 10, MAP_CENTRE[0] + MAP_HALF - 10)
        z = rng.uniform(MAP_CENTRE[1] - MAP_HALF + 10, MAP_CENTRE[1] + MAP_HALF - 10)
        if GRID[0] - 20 < x < GRID[-1] + 20 and GRID[0] - 20 < z < GRID[-1] + 20:
            continue
        if abs(x - CAR_PARK[0]) < CAR_PARK_SIZE / 2 + 12 and abs(z - CAR_PARK[1]) < CAR_PARK_SIZE / 2 + 12:
            continue
        if math.dist((x, z), LAKE) < LAKE_RADIUS + 12:
            continue
        if min(math.dist((x, z), p) for p in line) < 14:
            continue
        trees.append(pine(f"Pine{len(trees)}", x, SNOWFIELD, z, rng, 1.2, PINES))
    return group("Woods", trees)


def action_views():
    s = START
    spots = [(s[0] + 8, 0, s[1] + 10), (-60, 3, -60), (60, 4, 20), (-50, 5, 170), (190, 6, 205), (-40, 6, 290),
             (200, 8, 330), (60, 5, 430), (180, 4, 520), (40, 6, 600), (s[0] + 4.5, 1, s[1] + 8), (0, 30, 0)]
    return group("ActionViews", [obj(f"View{k}", p, components=[]) for k, p in enumerate(spots)])


# ---- traffic ----

LOOPS = [
    ((-80, -80), ["traffic/HatchbackRed", "traffic/VanWhite"], 7),
    ((0, -80), ["traffic/SaloonBlue", "traffic/HatchbackYellow"], 7),
    ((80, -80), ["traffic/VanGreen", "traffic/SaloonSilver"], 6),
    ((-80, 0), ["traffic/HatchbackTeal", "traffic/SaloonBlack"], 7),
    ((0, 0), ["traffic/BusOrange", "traffic/HatchbackRed"], 6),
    ((80, 0), ["traffic/SaloonSilver", "traffic/VanWhite"], 7),
    ((80, 80), ["traffic/HatchbackYellow", "traffic/SaloonBlue"], 7),
]
POLICE_START = (-123, -100)    # southbound on the village's west street
POLICE_TARGET = (-123, -200)   # out on the snow south of the village


# ---- missions ----

# The pass's rings going up: on its centre line, at the middle and ends of its straights and at
# the apex of each hairpin and bend.
UP = [(-40, 150), (-33, 204), (75, 211), (165, 211), (181, 227), (165, 243), (75, 243), (-15, 243), (-31, 259),
      (-15, 275), (75, 275), (165, 275), (181, 291), (165, 307), (75, 307), (-15, 307), (-31, 323), (-15, 339),
      (50, 339), (103, 346), (110, 400)]
CIRCLE = [(110, 470), (160, 520), (110, 570), (60, 520), (110, 470)]
# Over the first ice ramp northward, round, and over the second southward.
OVER_RAMPS = [(140, 460), (140, 500), (150, 575), (80, 598), (80, 540), (60, 490)]
_ROUTES = [
    [(-40, -120), (-40, -40), (-40, 40), (40, 40), (40, 120)],
    [(40, -120), (40, -40), (120, -40), (120, 40), (40, 40)],
    [(110, 420)] + CIRCLE,
    [(-120, -120), (-120, -40), (-40, -40), (-40, -120), (40, -120), (40, -40), (120, -40), (120, -120)],
    [(-40, 60)] + UP[:8],
    [(110, 420)] + OVER_RAMPS,
    [(-120, -100), (-120, -30), (-120, 10), (-120, 40), (-120, 120), (-40, 120), (40, 120), (120, 120), (120, 40)],
    [(-40, 60)] + UP,
    [(110, 440)] + UP[::-1][1:] + [(-40, 100)],
    [(-40, 60)] + UP + CIRCLE,
    [(120, -120), (40, -120), (-40, -120), (-120, -120), (-120, -40), (-120, 40), (-120, 120), (-40, 120)] + UP[:10],
    [(-40, -40), (-40, 40)] + UP + OVER_RAMPS + CIRCLE,
]
# In rising order of the pace they ask for.
ROUTES = [_ROUTES[k] for k in (0, 1, 2, 3, 5, 4, 6, 7, 8, 10, 9, 11)]
PACE = 12             # m/s: every mission can be driven in its time at this average
# On the street at x 40 north of the village's south edge, and on the pass's last straight.
ENTRIES = [((40, -80), 0), ((110, 395), 0)]
KEY = "Mountain Missions"
LEVEL_AFTER = None    # Mountain is level 2, the last: no level is left for its missions to open


def layout():
    return (ground() + peaks() + [village_streets(), village(), mountain_pass(), woods(),
                                  obj("StartMarker", (START[0], 0.05, START[1])), action_views()] +
            map_missions.missions(ROUTES, ENTRIES, KEY, LEVEL_AFTER))


SUN = {"rotation": [35, -120, 0], "components": [
    {"type": "Light", "color": [0.96, 0.97, 1.0, 1], "intensity": 0.95, "shadows": True, "shadow_strength": 0.45}]}
SKY = {"ambient_color": [0.62, 0.66, 0.72, 1], "sky_top_color": [0.56, 0.64, 0.75, 1],
       "sky_horizon_color": [0.86, 0.9, 0.94, 1], "fog": True, "fog_color": [0.86, 0.9, 0.94, 1],
       "fog_start": 80, "fog_end": 480}


def main():
    objects = layout() + police(POLICE_START, POLICE_TARGET)
    map_furniture.generate("mountain.py", __doc__, DEFAULT_OUTPUT, ROUTES, PACE, objects, block_loops(LOOPS, GRID), START,
                           SUN, SKY, "Snowy")


if __name__ == "__main__":
    main()
