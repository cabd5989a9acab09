#!/usr/bin/env python3
"""Writes content/scenes/Harbour.json: a rainy container port. A grid of 12 m streets on an 80 m
pitch between warehouse and container blocks; the quay road along the water, a straight of
1.2 km under the cranes; a container terminal to the north whose stacks leave narrow lanes and
tight corners; a warehouse district with a truck yard and two ramps to the south; a perimeter
road with tight bends round both; grass verges on the landward side; puddles on the roads.

    python3 scripts/maps/harbour.py [--output FILE]

The furniture (settings, spawn, camera rig, driving interface, Admob) is City's, moved to this
map's start, under a grey sky, with the weather running rain. The same script always writes the same bytes."""
import os
import random
import sys

sys.dont_write_bytecode = True  # run from the tests too: leave no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import map_furniture  # noqa: E402
import map_missions  # noqa: E402
from map_props import building, edge_walls, lamp, tree  # noqa: E402
from map_roads import KERB, STREET, STREET_WIDTH, VERGE_TOP, square_grid_streets, winding_road  # noqa: E402
from map_traffic import block_loops, police  # noqa: E402
from scene_parts import (box_collider, disc, group, kerbed_slab, mesh, mesh_collider, obj,  # noqa: E402
                         renderer, slab)

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(HERE, "..", "..", "content", "scenes", "Harbour.json")

# ---- palette ----
QUAY = "#7E8283"
PAVING = "#9A9C9A"
VERGE = "#577F45"
WATER = "#2C4656"
PUDDLE = "#252A31"
CONTAINERS = ["#B8442F", "#2F6DA8", "#3F8A4C", "#D08A2A", "#7A7F86", "#8F3B6E", "#C7B23A", "#2C8C8C"]
CRANE = ["#D2462D", "#E3A032"]
WAREHOUSE = {"color": "#8C96A0", "window_color": "#3A4450", "ledge_color": "#5E6872"}

# ---- heights ----
QUAY_TOP = -0.04          # the quay's concrete under everything that is not a street
VERGE_STRIP = -0.035      # the grass on the landward side, just above the quay
YARD_TOP = STREET         # the container terminal's asphalt, level with the streets
TRUCK_YARD_TOP = -0.03    # the truck yard's asphalt, just over the quay
WATER_TOP = -2.5

# ---- the grid ----
PITCH = 80
BLOCK = PITCH - STREET_WIDTH
GRID = [-200, -120, -40, 40, 120, 200]      # street centre lines, both ways
HALF = STREET_WIDTH / 2

# ---- the perimeter road: the grid's outer streets at x = -200 and x = 200 (the quay road) run on
# to z = +-640, joined there by tight bends of this radius ----
PERIMETER_Z = 640
BEND_RADIUS = 18

# ---- the quay and the water ----
QUAY_X = (-300, 254)      # concrete from the fields in the west to the quay edge in the east
QUAY_Z = (-660, 660)
MAP_HALF = 750            # the unseen walls round the whole map (a whole number of 250 m pieces)
START = (43, -170)        # the start: northbound on the street at x 40

# The container terminal north of the grid: stacks in rows, with lanes between the rows and
# aisles between the stacks. Lane centres: z = 233 + 22k; aisle centres x = -167.5 + 25k.
YARD = (-194, 194, 206, 590)
ROW_Z = [222 + 22 * k for k in range(17)]
STACK_X = [-180 + 25 * k for k in range(15)]
# The warehouse district south of the grid: two rows of sheds and the truck yard between them.
SHED_ROWS = [-270, -530]
SHED_X = [-150, -50, 50, 150]
# The truck yard is laid out as City's drift lot round its centre, so the same handling checks
# run on both: open asphalt 120 m square, a ramp rising north 30 m east and 40 m south of the
# centre, one rising south 30 m west and 40 m north of it.
TRUCK_YARD = (0, -400)
TRUCK_RAMPS = [(TRUCK_YARD[0] + 30, TRUCK_YARD[1] - 40, 0), (TRUCK_YARD[0] - 30, TRUCK_YARD[1] + 40, 180)]
QUAY_RAMP = (197.5, 0, 0)  # on the west half of the quay road, clear of the northbound lane
YARD_RAMP = (-100, 409, 270)


def lane(k):
    return 233 + 22 * k


def aisle(k):
    return -167.5 + 25 * k


# ---- ground, water, quay edges ----

def ground():
    qx0, qx1 = QUAY_X
    qz0, qz1 = QUAY_Z
    out = [obj("Water", (0, WATER_TOP, 0), components=[renderer(mesh("plane", size=[3200, 3200], color=WATER))]),
           slab("Quay", ((qx0 + qx1) / 2, (qz0 + qz1) / 2), (qx1 - qx0, qz1 - qz0), QUAY_TOP, QUAY, tag="Pavement",
                subdivisions=16),
           # Fields beyond the port on the landward side, out to the map's edge.
           slab("Fields", ((qx0 - MAP_HALF) / 2, 0), (qx0 + MAP_HALF, 2 * MAP_HALF), -0.06, VERGE, tag="Grass",
                subdivisions=8),
           slab("Verge", ((qx0 + GRID[0] - HALF) / 2, 0), (GRID[0] - HALF - qx0, qz1 - qz0 - 60), VERGE_STRIP, VERGE,
                tag="Grass", subdivisions=4)]
    # The quay's edge: a low concrete kerb with a wall behind it that keeps cars out of the water.
    edges = []
    n = 0
    for z0 in range(qz0, qz1, 220):
        n += 1
        z1 = min(z0 + 220, qz1)
        edges.append(quay_edge(f"EastEdge{n}", (qx1 - 0.5, (z0 + z1) / 2), (1, z1 - z0)))
    for side, z in (("North", qz1 - 0.5), ("South", qz0 + 0.5)):
        for k, x0 in enumerate(range(qx0, qx1, 185)):
            x1 = min(x0 + 185, qx1)
            edges.append(quay_edge(f"{side}Edge{k + 1}", ((x0 + x1) / 2, z), (x1 - x0, 1)))
    bollards = [obj(f"Bollard{k}", (qx1 - 1.6, QUAY_TOP, z), components=[
        renderer(mesh("cylinder", radius=0.3, height=0.8, segments=10, offset=[0, 0.4, 0], color="#2B2E33"))])
        for k, z in enumerate(range(qz0 + 20, qz1 - 19, 40))]
    return out + [group("QuayEdges", edges + bollards), group("EdgeWalls", edge_walls((0, 0), MAP_HALF))]


def quay_edge(name, centre, size):
    top = mesh("box", size=[size[0], 0.5, size[1]], bevel=0.05, color="#B4B2AA")
    return obj(name, (centre[0], QUAY_TOP + 0.25, centre[1]),
               components=[renderer(top), box_collider((size[0], 3, size[1]), (0, 1.25, 0))])


# ---- streets ----

def grid_streets():
    return group("Streets", square_grid_streets(GRID))


def perimeter_steps():
    run = PERIMETER_Z - BEND_RADIUS - (GRID[-1] + HALF)
    across = 2 * (GRID[-1] - BEND_RADIUS)
    return [("straight", run), ("bend", -1, BEND_RADIUS), ("straight", across), ("bend", -1, BEND_RADIUS),
            ("straight", run)]


def perimeter():
    """North: up the quay road, across the top and down the west road. South: the same turned
    round. The quay road's two halves and the grid's x = 200 street make the long straight."""
    north, _, _, _ = winding_road("NorthLoop", (GRID[-1], GRID[-1] + HALF), 0, perimeter_steps(), QUAY, None)
    south, _, _, _ = winding_road("SouthLoop", (GRID[0], GRID[0] - HALF), 180, perimeter_steps(), QUAY, None)
    return [north, south]


def puddles():
    """Standing water on the streets and the quay road: dark discs a few millimetres over the
    asphalt, drawn only (a car drives through them)."""
    rng = random.Random(7)
    out = []
    spots = [(GRID[-1] + rng.choice((-3.5, 3.5)) + rng.uniform(-1, 1), z) for z in range(-600, 601, 60)]
    for _ in range(36):
        along = rng.choice(GRID)
        at = rng.uniform(GRID[0] + 10, GRID[-1] - 10)
        side = rng.uniform(-4, 4)
        spots.append((along + side, at) if rng.random() < 0.5 else (at, along + side))
    for k, (x, z) in enumerate(spots):
        out.append(disc(f"Puddle{k}", (x, z), round(rng.uniform(1.2, 3.2), 2), STREET + 0.006, PUDDLE,
                        thickness=0.02, segments=24))
    return group("Puddles", out)


# ---- blocks: warehouses, container yards and the harbour office ----

def container(name, x, z, levels, color, rotation=0):
    """`levels` forty-foot containers of one colour stacked (one box)."""
    h = 2.6 * levels
    m = mesh("box", size=[12.2, h, 2.44], bevel=0.06, color=color, offset=[0, h / 2, 0])
    return obj(name, (x, 0, z), (0, rotation, 0), components=[renderer(m)])


def stack(name, x, y, z, rng, rotation=0):
    """Three stacks side by side under one collider, 12.2 m along x and 7.5 m across."""
    kids, tallest = [], 1
    for k in range(3):
        levels = rng.randint(1, 3)
        tallest = max(tallest, levels)
        kids.append(container(f"Box{k}", 0, (k - 1) * 2.5, levels, rng.choice(CONTAINERS)))
    comps = [box_collider((12.2, 2.6 * tallest, 7.5), (0, 1.3 * tallest, 0))]
    return obj(name, (x, y, z), (0, rotation, 0), components=comps, children=kids)


def block_children(cx, cz, rng):
    kids = [kerbed_slab("Pavement", (0, 0), (BLOCK, BLOCK), KERB, PAVING, tag="Pavement"),
            lamp("Lamp0", 32.2, KERB, 32.2, 0), lamp("Lamp1", -32.2, KERB, -32.2, 180)]
    kind = "office" if (cx, cz) == (-80, 0) else rng.choice(("sheds", "sheds", "containers", "containers", "verge"))
    if kind == "office":
        kids.append(slab("Plaza", (0, 0), (60, 60), VERGE_TOP, "#B5B5AC", tag="Pavement"))
        kids.append(building("HarbourOffice", 0, 0, 30, 22, 6, 3, floor_height=3.4))
    elif kind == "sheds":
        for k, sz in enumerate((-1, 1)):
            w, d = rng.randint(44, 58), rng.randint(20, 26)
            kids.append(building(f"Shed{k}", 0, sz * (29 - d / 2), w, d, rng.randint(1, 2), rng.randrange(8),
                                 floor_height=5, **WAREHOUSE))
    elif kind == "containers":
        for i, sx in enumerate((-18, 0, 18)):
            for j, sz in enumerate((-20, 0, 20)):
                kids.append(stack(f"Stack{i}{j}", sx, KERB, sz, rng, rotation=90 * rng.randrange(2)))
    else:
        kids.append(slab("Green", (0, 0), (60, 60), VERGE_TOP, VERGE, tag="Grass"))
        for k in range(6):
            kids.append(tree(f"Tree{k}", rng.uniform(-24, 24), VERGE_TOP, rng.uniform(-24, 24), rng))
    return kids


def blocks():
    rng = random.Random(1)
    out = []
    n = 0
    for x0, x1 in zip(GRID, GRID[1:]):
        for z0, z1 in zip(GRID, GRID[1:]):
            n += 1
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            out.append(obj(f"Block{n}", (cx, 0, cz), children=block_children(cx, cz, rng)))
    return group("Blocks", out)


def terminal():
    """The container terminal: asphalt level with the streets, rows of stacks; one aisle in
    three is left open the whole way, and a ramp stands in one lane."""
    x0, x1, z0, z1 = YARD
    rng = random.Random(4)
    kids = [slab("Yard", ((x0 + x1) / 2, (z0 + z1) / 2), (x1 - x0, z1 - z0), YARD_TOP, "#3B4048", tag="Road")]
    n = 0
    for z in ROW_Z:
        for x in STACK_X:
            if rng.random() < 0.12:
                continue      # a gap in the row
            n += 1
            kids.append(stack(f"Stack{n}", x, YARD_TOP, z, rng))
    ramp = mesh("ramp", length=8, width=4.5, height=1.1, color="#C8A040")
    rx, rz, rot = YARD_RAMP
    kids.append(obj("YardRamp", (rx, YARD_TOP, rz), (0, rot, 0), components=[renderer(ramp), mesh_collider(ramp)]))
    return obj("Terminal", children=kids)


def warehouses():
    rng = random.Random(5)
    kids = []
    for r, z in enumerate(SHED_ROWS):
        for c, x in enumerate(SHED_X):
            kids.append(building(f"Warehouse{r}{c}", x, z, 70, 36, 2, rng.randrange(8), floor_height=5.5, y=QUAY_TOP,
                                 **WAREHOUSE))
    # The truck yard: one flat piece of asphalt between the rows (a car landing a jump on the
    # quay's big subdivided plane bounces off its inner edges).
    kids.append(slab("TruckYard", TRUCK_YARD, (370, 210), TRUCK_YARD_TOP, "#3B4048", tag="Road"))
    ramp = mesh("ramp", length=9, width=5, height=1.4, color="#C8A040")
    for k, (x, z, rot) in enumerate(TRUCK_RAMPS):
        kids.append(obj(f"TruckRamp{k}", (x, TRUCK_YARD_TOP, z), (0, rot, 0),
                        components=[renderer(ramp), mesh_collider(ramp)]))
    for k, x in enumerate((-170, -130, 130, 170)):
        kids.append(obj(f"Trailer{k}", (x, TRUCK_YARD_TOP, -360), components=[
            renderer(mesh("box", size=[2.5, 3.2, 13], bevel=0.05, color=rng.choice(CONTAINERS), offset=[0, 1.9, 0])),
            box_collider((2.5, 3.2, 13), (0, 1.9, 0))]))
    return obj("Warehouses", children=kids)


def street_ramp():
    ramp = mesh("ramp", length=8, width=4.5, height=1.1, color="#C8A040")
    x, z, rot = QUAY_RAMP
    return obj("QuayRamp", (x, STREET, z), (0, rot, 0), components=[renderer(ramp), mesh_collider(ramp)])


def crane(name, z, color):
    """A gantry crane on the apron between the quay road and the edge: four legs a car can drive
    between, a beam over them and a boom out over the water."""
    parts = []
    for k, (dx, dz) in enumerate(((-9, -7), (9, -7), (-9, 7), (9, 7))):
        parts.append(obj(f"Leg{k}", (dx, 0, dz), components=[
            renderer(mesh("box", size=[1.2, 30, 1.2], color=color, offset=[0, 15, 0])),
            box_collider((1.2, 30, 1.2), (0, 15, 0))]))
    parts.append(obj("Beam", (0, 30, 0), components=[renderer(mesh("box", size=[20, 2.4, 16], color=color))]))
    parts.append(obj("Boom", (24, 32, 0), components=[renderer(mesh("box", size=[48, 1.6, 3], color=color))]))
    parts.append(obj("Cab", (4, 27.5, 0), components=[renderer(mesh("box", size=[3, 2.6, 3], color="#2B3038"))]))
    return obj(name, (QUAY_X[1] - 24, QUAY_TOP, z), children=parts)


def cranes():
    return group("Cranes", [crane(f"Crane{k}", z, CRANE[k % 2]) for k, z in enumerate(range(-520, 521, 130))])


def landward():
    """Trees on the verge west of the perimeter's west road."""
    rng = random.Random(6)
    out = []
    for k in range(40):
        out.append(tree(f"Tree{k}", rng.uniform(-292, -214), VERGE_STRIP, rng.uniform(-620, 620), rng))
    return group("Landward", out)


def action_views():
    s = START
    spots = [(s[0] + 8, 0, s[1] + 10), (30, 3, -90), (190, 4, -420), (212, 3, -150), (212, 6, 120), (150, 8, 400),
             (0, 6, 320), (-210, 4, 500), (-100, 5, -400), (-190, 4, -610), (s[0] + 4.5, 1, s[1] + 8), (0, 30, 0)]
    return group("ActionViews", [obj(f"View{k}", p, components=[]) for k, p in enumerate(spots)])


# ---- traffic ----

LOOPS = [
    ((-160, -160), ["traffic/HatchbackRed", "traffic/VanWhite"], 8),
    ((-80, -160), ["traffic/BusOrange", "traffic/SaloonSilver"], 6),
    ((-160, -80), ["traffic/VanGreen", "traffic/HatchbackTeal"], 7),
    ((0, -80), ["traffic/SaloonBlue", "traffic/VanWhite"], 8),
    ((-80, 0), ["traffic/HatchbackYellow", "traffic/SaloonBlack"], 7),
    ((80, 0), ["traffic/VanGreen", "traffic/HatchbackRed"], 7),
    ((0, 80), ["traffic/SaloonSilver", "traffic/BusOrange"], 6),
    ((-160, 80), ["traffic/HatchbackTeal", "traffic/SaloonBlue"], 8),
    ((80, 160), ["traffic/VanWhite", "traffic/HatchbackYellow"], 7),
]
POLICE_START = (-203, -300)     # southbound on the west road
POLICE_TARGET = (-120, -640)    # on the south road


# ---- missions ----

# Each mission: the start marker, then its rings (x, z), on street centre lines (x and z in GRID,
# the perimeter at x +-200 and z +-640), the terminal's lanes and aisles, and the warehouse
# district's lanes (z -229, -580; x -100, 0, 100 between the sheds) and its truck yard. Ramps are
# crossed the way they rise: the quay ramp northward, the yard ramp westward, the truck ramps
# northward (east) and southward (west).
_ROUTES = [
    [(200, -560), (200, -480), (200, -400), (200, -300), (200, -200)],
    [(40, -200), (40, -120), (40, -40), (-40, -40), (-40, 40)],
    [(200, 150), (200, lane(0)), (150, lane(0)), (80, lane(0)), (0, lane(0)), (-80, lane(0)), (-160, lane(0)),
     (-200, lane(0))],
    # The long straight, over the quay ramp.
    [(200, -600)] + [(200, z) for z in (-500, -400, -300, -200, -100, -20, 15, 100, 200, 300, 400, 500, 600)],
    [(-200, -160), (-200, -229), (-100, -229), (-100, -300), (-30, -325), (-30, -380), (0, -490), (30, -470),
     (30, -420), (100, -400), (100, -480), (100, -580), (200, -580)],
    [(200, 150), (200, lane(0)), (aisle(13), lane(0)), (aisle(13), lane(2)), (aisle(10), lane(2)), (aisle(10), lane(4)),
     (aisle(7), lane(4)), (aisle(7), lane(6)), (aisle(4), lane(6))],
    [(200, 200), (200, 300), (200, 400), (200, 500), (200, 600), (150, 640), (75, 640), (0, 640), (-75, 640),
     (-150, 640), (-200, 600), (-200, 500), (-200, 400), (-200, 300), (-200, 200)],
    [(-200, -200), (-200, -300), (-200, -400), (-200, -500), (-200, -600), (-150, -640), (-75, -640), (0, -640),
     (75, -640), (150, -640), (200, -600), (200, -500), (200, -400)],
    [(-200, -200), (-120, -200), (-120, -120), (-40, -120), (-40, -40), (40, -40), (40, 40), (120, 40), (120, 120),
     (200, 120), (200, 200)],
    [(200, -120), (200, -70), (200, -20), (200, 15), (200, 60), (200, 120), (200, 200), (200, 300), (200, lane(8)),
     (150, lane(8)), (50, lane(8)), (-50, lane(8)), (-80, lane(8)), (-130, lane(8)), (-200, lane(8)), (-200, 600),
     (-150, 640)],
    [(200, 150), (200, lane(0)), (aisle(13), lane(0)), (aisle(13), lane(3)), (aisle(10), lane(3)), (aisle(10), lane(6)),
     (aisle(7), lane(6)), (aisle(7), lane(9)), (aisle(4), lane(9)), (aisle(4), lane(12)), (aisle(1), lane(12)),
     (aisle(1), lane(15)), (-200, lane(15)), (-200, 400), (-200, 200), (-120, 200)],
    # The grand tour: the long straight, round the top, and back through the terminal's lanes.
    [(200, -200), (200, -100), (200, -20), (200, 15), (200, 100), (200, 200), (200, 300), (200, 400), (200, 500),
     (200, 600), (150, 640), (50, 640), (-50, 640), (-150, 640), (-200, 600), (-200, lane(10)), (-120, lane(10)),
     (aisle(7), lane(10)), (aisle(7), lane(6)), (-120, lane(6)), (-200, lane(6))],
]
# In rising order of the pace they ask for.
ROUTES = [_ROUTES[k] for k in (1, 0, 5, 2, 4, 8, 9, 7, 10, 6, 3, 11)]
PACE = 12             # m/s: every mission can be driven in its time at this average
# The quay road going north from the south bend, and the street at x -40 north of the office.
ENTRIES = [((200, -300), 0), ((-40, -80), 0)]
KEY = "Harbour Missions"
LEVEL_AFTER = 3       # Harbour is level 1: finishing it opens level 2, Mountain


def layout():
    return (ground() + [landward(), group("Perimeter", perimeter()), grid_streets(), puddles(), blocks(), terminal(),
                        warehouses(), street_ramp(), cranes(), obj("StartMarker", (START[0], 0.05, START[1])),
                        action_views()] +
            map_missions.missions(ROUTES, ENTRIES, KEY, LEVEL_AFTER))


SUN = {"rotation": [50, -60, 0], "components": [
    {"type": "Light", "color": [0.78, 0.82, 0.9, 1], "intensity": 0.6, "shadows": True, "shadow_strength": 0.3}]}
SKY = {"ambient_color": [0.44, 0.47, 0.52, 1], "sky_top_color": [0.33, 0.36, 0.41, 1],
       "sky_horizon_color": [0.56, 0.59, 0.63, 1], "fog": True, "fog_color": [0.56, 0.59, 0.63, 1],
       "fog_start": 60, "fog_end": 360}


def main():
    objects = layout() + police(POLICE_START, POLICE_TARGET)
    map_furniture.generate("harbour.py", __doc__, DEFAULT_OUTPUT, ROUTES, PACE, objects, block_loops(LOOPS, GRID), START,
                           SUN, SKY, "Rainy")


if __name__ == "__main__":
    main()
