#!/usr/bin/env python3
"""Writes content/scenes/City.json: a town of 12 m streets on an 80 m grid with the drift lot in
it, country roads with bends of eight radii out to a ring road that the fastest car can take flat
out, and hills to the map's edge, walled in.

    python3 scripts/maps/city.py [--output FILE]

The map's furniture (settings, sun, sky, music, traffic, and the shared map templates for the
player's spawn, the camera rig and the driving interface) is not layout and is read as it stands
from city_furniture.json next to this script. The same script always writes the same bytes: every random choice comes from seeded
generators."""
import argparse
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # run from the tests too: leave no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_parts import (Writer, box_collider, disc, group, heading_vector, kerbed_slab, mesh,  # noqa: E402
                         mesh_collider, obj, renderer, slab)
from map_roads import (ASPHALT, KERB, STREET, STREET_WIDTH, VERGE_TOP, WHITE, YELLOW, bend as road_bend,  # noqa: E402
                       road_piece)
from map_props import building, edge_walls, lamp, tree  # noqa: E402
import city_traffic  # noqa: E402
import map_furniture  # noqa: E402
from city_missions import missions  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(HERE, "..", "..", "content", "scenes", "City.json")

# ---- palette ----
LOT_ASPHALT = "#343A45"
PAVING = "#A7A9A6"
PLAZA = "#BDBDB4"
VERGE = "#62A347"
MEADOW = "#52903F"
POND = "#4A7FB5"

# ---- heights of the flat surfaces (their upper faces) ----
OUTER_GROUND = -0.06      # the countryside beyond the ring road
RING_BASE = -0.04         # the ring road's asphalt; its markings lie in 4 mm steps above it
TOWN_GROUND = -0.005      # the grass inside the ring
# (bends, streets, pavements and block tops lie at the heights of map_roads)

# ---- the grid ----
PITCH = 80
BLOCK = PITCH - STREET_WIDTH
NS_X = [-20 + PITCH * i for i in range(-7, 8)]     # streets running north-south, at these x
EW_Z = [-40 + PITCH * j for j in range(-7, 8)]     # streets running east-west, at these z
TOWN_CENTRE = (-20, -40)
# The drift lot fills the blocks between these streets; the streets through them are left out.
LOT_X = (60, 220)
LOT_Z = (-120, 120)
LOT_AT = (126, 0)

# ---- the ring road: the fastest car (160 Mph, 80 m/s) holds its top speed round it with about
# 0.7 g of cornering ----
RING_CENTRE = TOWN_CENTRE
RING_RADIUS = 900
RING_HALF_WIDTH = 7

# ---- the edge of the map ----
MAP_HALF = 1250           # walls this far from the ring's centre on every side
GROUND_HALF = 1750        # ground and far hills reach this far


def town_distance(x, z):
    return math.hypot(x - TOWN_CENTRE[0], z - TOWN_CENTRE[1])


def ring_distance(x, z):
    return math.hypot(x - RING_CENTRE[0], z - RING_CENTRE[1])


def in_lot(x0, x1, z0, z1):
    return LOT_X[0] <= x0 and x1 <= LOT_X[1] and LOT_Z[0] <= z0 and z1 <= LOT_Z[1]


# ---- streets of the grid ----

def grid_streets():
    """The streets and crossings are drawn piece by piece, but the wheels meet one surface under
    the whole grid at street level: every pavement, verge and lawn lies above it. A collider
    fewer per piece is a few hundred fewer for the physics to keep in step."""
    x0, x1 = NS_X[0] - STREET_WIDTH / 2, NS_X[-1] + STREET_WIDTH / 2
    z0, z1 = EW_Z[0] - STREET_WIDTH / 2, EW_Z[-1] + STREET_WIDTH / 2
    surface = mesh("plane", size=[x1 - x0, z1 - z0], subdivisions=16)
    pieces = [obj("StreetSurface", ((x0 + x1) / 2, STREET, (z0 + z1) / 2), tag="Road", components=[mesh_collider(surface)])]
    hw = STREET_WIDTH / 2
    n = 0
    for x in NS_X:
        for z0, z1 in zip(EW_Z, EW_Z[1:]):
            if LOT_X[0] < x < LOT_X[1] and LOT_Z[0] <= z0 and z1 <= LOT_Z[1]:
                continue
            n += 1
            pieces.append(road_piece(f"StreetNS{n}", (x, z0 + hw), 0, z1 - z0 - STREET_WIDTH, collider=False))
    n = 0
    for z in EW_Z:
        for x0, x1 in zip(NS_X, NS_X[1:]):
            if LOT_Z[0] < z < LOT_Z[1] and LOT_X[0] <= x0 and x1 <= LOT_X[1]:
                continue
            n += 1
            pieces.append(road_piece(f"StreetEW{n}", (x0 + hw, z), 90, x1 - x0 - STREET_WIDTH, collider=False))
    n = 0
    for x in NS_X:
        for z in EW_Z:
            if LOT_X[0] < x < LOT_X[1] and LOT_Z[0] < z < LOT_Z[1]:
                continue
            n += 1
            pieces.append(slab(f"Crossing{n}", (x, z), (STREET_WIDTH, STREET_WIDTH), STREET, ASPHALT, collider=False))
    pieces += zebras()
    return group("Streets", pieces)


def zebras():
    """Zebra stripes on the four sides of the crossings in the middle of town."""
    out = []
    for x in NS_X:
        for z in EW_Z:
            if town_distance(x, z) > 130 or (LOT_X[0] < x < LOT_X[1] and LOT_Z[0] < z < LOT_Z[1]):
                continue
            for side, (ax, az, rot) in enumerate(((0, -1, 0), (0, 1, 0), (-1, 0, 90), (1, 0, 90))):
                for k in range(5):
                    across = (k - 2) * 2.2
                    along = STREET_WIDTH / 2 + 1.6
                    px = x + ax * along + (across if az else 0)
                    pz = z + az * along + (across if ax else 0)
                    out.append(obj(f"Zebra_{x}_{z}_{side}{k}", (px, STREET + 0.012, pz), (0, rot, 0),
                                   components=[renderer(mesh("plane", size=[1.1, 2.6], color=WHITE))]))
    return out


# ---- blocks ----

def block_children(cx, cz, rng):
    d = town_distance(cx, cz)
    park = d > 200 and rng.random() < 0.12
    kids = [kerbed_slab("Pavement", (0, 0), (BLOCK, BLOCK), KERB, PAVING, tag="Pavement")]
    if d < 260 and not park:
        kids.append(slab("Plaza", (0, 0), (60, 60), VERGE_TOP, PLAZA, tag="Pavement"))
    else:
        kids.append(slab("Verge", (0, 0), (60, 60), VERGE_TOP, VERGE, tag="Grass"))
    # Street lamps on two corners, reaching over the street.
    kids.append(lamp("Lamp0", 32.2, KERB, 32.2, 0))
    kids.append(lamp("Lamp1", -32.2, KERB, -32.2, 180))
    if park:
        kids.append(disc("Pond", (rng.uniform(-8, 8), rng.uniform(-8, 8)), rng.uniform(6, 10), VERGE_TOP + 0.01, POND))
        for k in range(10):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(14, 26)
            kids.append(tree(f"Tree{k}", r * math.cos(a), VERGE_TOP, r * math.sin(a), rng))
        return kids
    if d < 260:          # downtown: four towers
        for q, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
            w, dp = rng.randint(20, 26), rng.randint(20, 26)
            kids.append(building(f"Building{q}", sx * (29 - w / 2), sz * (29 - dp / 2), w, dp,
                                 rng.randint(8, 16), rng.randrange(8), floor_height=3.4))
    elif d < 480:        # midtown: four to six blocks of flats, a tree or two
        for q, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
            if rng.random() < 0.3:
                for k in range(2):
                    w, dp = rng.randint(10, 13), rng.randint(16, 22)
                    kids.append(building(f"Building{q}{k}", sx * (27 - w / 2 - k * 14), sz * (28 - dp / 2), w, dp,
                                         rng.randint(3, 6), rng.randrange(8)))
            else:
                w, dp = rng.randint(18, 24), rng.randint(18, 24)
                kids.append(building(f"Building{q}", sx * (28 - w / 2), sz * (28 - dp / 2), w, dp,
                                     rng.randint(4, 8), rng.randrange(8)))
        for k in range(2):
            kids.append(tree(f"Tree{k}", rng.uniform(-3, 3), VERGE_TOP, rng.uniform(-3, 3), rng, 0.8))
    else:                # suburbs: houses round the block, gardens in the middle
        spots = [(-18, -22), (0, -22), (18, -22), (-18, 22), (0, 22), (18, 22), (-22, 0), (22, 0)]
        for k, (hx, hz) in enumerate(spots):
            if rng.random() < 0.15:
                continue
            w, dp = rng.randint(8, 11), rng.randint(8, 11)
            kids.append(building(f"House{k}", hx, hz, w, dp, rng.randint(1, 3), rng.randrange(8), floor_height=3.0))
        for k in range(4):
            kids.append(tree(f"Tree{k}", rng.uniform(-10, 10), VERGE_TOP, rng.uniform(-10, 10), rng, 0.9))
    return kids


def blocks():
    rng = random.Random(1)
    out = []
    n = 0
    for x0, x1 in zip(NS_X, NS_X[1:]):
        for z0, z1 in zip(EW_Z, EW_Z[1:]):
            if in_lot(x0, x1, z0, z1):
                continue
            n += 1
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            out.append(obj(f"Block{n}", (cx, 0, cz), children=block_children(cx, cz, rng)))
    return group("Blocks", out)


# ---- the drift lot ----

def drift_lot():
    """The lot: 120 m of open asphalt by the street at x 60, walled on three sides, with two
    circles to drift round, barriers to weave through, two ramps and floodlights. Its grounds
    fill the rest of the blocks around it."""
    kids = [slab("Asphalt", (0, 0), (120, 120), STREET, LOT_ASPHALT, tag="Road")]
    for c, (ox, oz) in enumerate(((-22, -22), (24, 24))):
        for k in range(36):
            a = math.radians(10 * k)
            kids.append(obj(f"Circle{c}Dash{k}", (ox + 14 * math.sin(a), 0.04, oz + 14 * math.cos(a)), (0, 90 + 10 * k, 0),
                            components=[renderer(mesh("plane", size=[0.35, 1.6], color="#E8E8E2"))]))
        pylon = mesh("cylinder", radius=0.6, height=1.2, segments=12, offset=[0, 0.6, 0], color="#FF7A1A")
        kids.append(obj(f"Pylon{c}", (ox, STREET, oz), components=[renderer(pylon), box_collider((1.1, 1.2, 1.1), (0, 0.6, 0))]))
    kerb = mesh("road_strip", length=108, width=3.2, lanes=1, color=LOT_ASPHALT, kerbs=True, kerb_width=0.8,
                line_width=0.01, line_color=LOT_ASPHALT, centre_color=LOT_ASPHALT)
    for k, z in enumerate((-61.2, 61.2)):
        kids.append(obj(f"Kerb{k}", (6, STREET, z), (0, 90, 0), components=[renderer(kerb)]))
    for k, (pos, size) in enumerate((((61, 0.6, 0), (0.8, 1.2, 120)), ((20, 0.6, -62.2), (80, 1.2, 0.8)),
                                     ((20, 0.6, 62.2), (80, 1.2, 0.8)))):
        kids.append(obj(f"Wall{k}", pos, components=[renderer(mesh("box", size=list(size), bevel=0.08, color="#CFC9BC")),
                                                      box_collider(size)]))
    for k, (x, z) in enumerate(((-40, -2), (-24, 2), (-8, -2), (8, 2), (24, -2))):
        kids.append(obj(f"Barrier{k}", (x, STREET, z), components=[renderer(mesh("barrier", length=3, height=1)),
                                                                    box_collider((3, 1, 0.4), (0, 0.5, 0))]))
    ramp = mesh("ramp", length=9, width=5, height=1.4, color="#C8A040")
    for k, (x, z, rot) in enumerate(((30, -40, 0), (-30, 40, 270))):
        kids.append(obj(f"Ramp{k}", (x, STREET, z), (0, rot, 0), components=[renderer(ramp), mesh_collider(ramp)]))
    for k in range(6):
        kids.append(obj(f"Floodlight{k}", (-50 + 20 * k, 0.015, 63.5), (0, 90, 0),
                        components=[renderer(mesh("lamp_post", height=8, arm_length=2.2)),
                                    box_collider((0.4, 8, 0.4), (0, 4, 0))]))
    lot = obj("DriftLot", (LOT_AT[0], 0, LOT_AT[1]), children=kids)
    # The grounds: grass round the lot, with trees, up to the streets that frame it.
    rng = random.Random(2)
    gx0, gx1 = LOT_X[0] + STREET_WIDTH / 2, LOT_X[1] - STREET_WIDTH / 2
    gz0, gz1 = LOT_Z[0] + STREET_WIDTH / 2, LOT_Z[1] - STREET_WIDTH / 2
    # Four lawns round the lot's asphalt, just above the streets' surface.
    lx0, lx1 = LOT_AT[0] - 60, LOT_AT[0] + 60
    lz0, lz1 = LOT_AT[1] - 60, LOT_AT[1] + 60
    lawns = [(gx0, gz0, lx0, gz1), (lx1, gz0, gx1, gz1), (lx0, gz0, lx1, lz0), (lx0, lz1, lx1, gz1)]
    grounds = [slab(f"Lawn{k}", ((a + c) / 2, (b + d) / 2), (c - a, d - b), STREET + 0.005, VERGE, tag="Grass")
               for k, (a, b, c, d) in enumerate(lawns) if c > a and d > b]
    k = 0
    while k < 24:
        x, z = rng.uniform(gx0 + 3, gx1 - 3), rng.uniform(gz0 + 3, gz1 - 3)
        if LOT_AT[0] - 64 < x < LOT_AT[0] + 66 and LOT_AT[1] - 68 < z < LOT_AT[1] + 68:
            continue
        grounds.append(tree(f"Tree{k}", x, STREET + 0.005, z, rng))
        k += 1
    return [lot, group("LotGrounds", grounds)]


# ---- country roads and bends ----

def ring_entry_length(point, heading):
    """How far a road from `point` along `heading` runs to overlap the ring road's inner edge
    by half a metre."""
    fx, fz = heading_vector(heading)
    px, pz = point[0] - RING_CENTRE[0], point[1] - RING_CENTRE[1]
    inner = RING_RADIUS - RING_HALF_WIDTH
    b = px * fx + pz * fz
    return -b + math.sqrt(b * b - (px * px + pz * pz - inner * inner)) + 0.5


def country_road(name, start, heading, steps):
    """A road out of town: straights and bends in turn, then a last straight onto the ring."""
    parts, squares, at = [], [], start
    n = 0
    for step in steps:
        n += 1
        if step[0] == "straight":
            parts.append(road_piece(f"Straight{n}", at, heading, step[1]))
            fx, fz = heading_vector(heading)
            at = (at[0] + fx * step[1], at[1] + fz * step[1])
        else:
            piece, at, heading, square = road_bend(f"Bend{n}", at, heading, step[1], step[2], MEADOW)
            parts.append(piece)
            squares.append(square)
    parts.append(road_piece(f"Straight{n + 1}", at, heading, ring_entry_length(at, heading)))
    for x0, z0, x1, z1 in squares:
        for x, z in ((x0, z0), (x0, z1), (x1, z0), (x1, z1)):
            assert ring_distance(x, z) < RING_RADIUS - RING_HALF_WIDTH - 2, f"{name}: a bend reaches the ring road"
    return group(name, parts), squares


# The four roads out of town: their bends have eight different radii (25 to 85 m), and each
# straight between two bends is longer than either bend's reach, so no bend's grass covers another.
COUNTRY_ROADS = [
    ("NorthRoad", (-20, 526), 0, [("straight", 60), ("bend", 1, 30), ("straight", 120), ("bend", -1, 70)]),
    ("EastRoad", (546, -40), 90, [("straight", 60), ("bend", -1, 45), ("straight", 70), ("bend", 1, 60)]),
    ("SouthRoad", (-20, -606), 180, [("straight", 70), ("bend", 1, 55), ("straight", 90), ("bend", -1, 35)]),
    ("WestRoad", (-586, -40), 270, [("straight", 50), ("bend", -1, 25), ("straight", 100), ("bend", 1, 85)]),
]


def country_roads():
    roads, squares = [], []
    for name, start, heading, steps in COUNTRY_ROADS:
        road, sq = country_road(name, start, heading, steps)
        roads.append(road)
        squares += sq
    return roads, squares


# ---- the ring road ----

def ring_road():
    r, w = RING_RADIUS, RING_HALF_WIDTH
    edge = w - 0.25
    layers = [(r + w, ASPHALT), (r + edge + 0.075, WHITE), (r + edge - 0.075, ASPHALT), (r + 0.075, YELLOW),
              (r - 0.075, ASPHALT), (r - edge + 0.075, WHITE), (r - edge - 0.075, ASPHALT)]
    parts = []
    for k, (radius, color) in enumerate(layers):
        parts.append(disc(f"Layer{k}", (0, 0), radius, RING_BASE + 0.004 * k, color, tag="Road" if k == 0 else None,
                          collider=k == 0, segments=256))
    # Lamps along the outer edge every 6°, their arms over the road.
    for k in range(60):
        a = math.radians(6 * k)
        x, z = (r + w + 2) * math.sin(a), (r + w + 2) * math.cos(a)
        parts.append(lamp(f"Lamp{k}", x, OUTER_GROUND, z, (6 * k + 90) % 360, height=8))
    return obj("RingRoad", (RING_CENTRE[0], 0, RING_CENTRE[1]), children=parts)


# ---- ground, countryside, hills and the edge ----

def near_square(x, z, squares, margin):
    return any(x0 - margin < x < x1 + margin and z0 - margin < z < z1 + margin for x0, z0, x1, z1 in squares)


def near_country_road(x, z, margin):
    for _, start, heading, steps in COUNTRY_ROADS:
        # The roads' straights: a generous box round each run from its start to the ring.
        at, h = start, heading
        for step in steps + [("straight", 400)]:
            fx, fz = heading_vector(h)
            if step[0] == "straight":
                end = (at[0] + fx * step[1], at[1] + fz * step[1])
            else:
                sx, sz = heading_vector(h + 90 * step[1])
                c = (at[0] + sx * step[2], at[1] + sz * step[2])
                end = (c[0] + fx * step[2], c[1] + fz * step[2])
                h = (h + 90 * step[1]) % 360
            lo = (min(at[0], end[0]) - margin, min(at[1], end[1]) - margin)
            hi = (max(at[0], end[0]) + margin, max(at[1], end[1]) + margin)
            if lo[0] < x < hi[0] and lo[1] < z < hi[1]:
                return True
            at = end
    return False


def countryside(bend_squares):
    """Grass inside the ring under the whole town, and woods and farms between town and ring."""
    out = [disc("Meadow", RING_CENTRE, RING_RADIUS - RING_HALF_WIDTH, TOWN_GROUND, MEADOW, tag="Grass", collider=True,
                segments=256)]
    rng = random.Random(3)
    woods = []
    town = (NS_X[0] - 10, EW_Z[0] - 10, NS_X[-1] + 10, EW_Z[-1] + 10)
    n = 0
    tries = 0
    while len(woods) < 70 and tries < 4000:
        tries += 1
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(620, 870)
        cx, cz = RING_CENTRE[0] + d * math.sin(a), RING_CENTRE[1] + d * math.cos(a)
        if near_square(cx, cz, [town], 30) or near_square(cx, cz, bend_squares, 25) or near_country_road(cx, cz, 35):
            continue
        trees = []
        for k in range(rng.randint(6, 12)):
            x, z = cx + rng.uniform(-22, 22), cz + rng.uniform(-22, 22)
            if ring_distance(x, z) > RING_RADIUS - RING_HALF_WIDTH - 8 or near_country_road(x, z, 12):
                continue
            trees.append(tree(f"Tree{k}", x - cx, TOWN_GROUND, z - cz, rng, 1.2))
        fx, fz = rng.choice((-30, 30)), rng.choice((-30, 30))
        farm_clear = ring_distance(cx + fx, cz + fz) < RING_RADIUS - RING_HALF_WIDTH - 15 and \
            not near_country_road(cx + fx, cz + fz, 20) and not near_square(cx + fx, cz + fz, bend_squares + [town], 10)
        if rng.random() < 0.4 and farm_clear:
            trees.append(obj("Farmhouse", (fx, TOWN_GROUND, fz),
                             components=[renderer(mesh("building", width=12, depth=9, floors=2, floor_height=3.0,
                                                       seed=rng.randrange(8))),
                                         box_collider((12, 6, 9), (0, 3, 0))]))
        n += 1
        woods.append(obj(f"Wood{n}", (cx, 0, cz), children=trees))
    out.append(group("Woods", woods))
    return group("Countryside", out)


def hills():
    """Ground beyond the ring to the map's edge: low hills with colliders up to the walls, tall
    ones behind them for the skyline, and walls of their own height all round."""
    ground = slab("Fields", RING_CENTRE, (2 * GROUND_HALF, 2 * GROUND_HALF), OUTER_GROUND, MEADOW, tag="Grass",
                  subdivisions=16)
    patches = []
    size = 250
    cells = int(2 * GROUND_HALF / size)
    n = 0
    for i in range(cells):
        for k in range(cells):
            x0 = -GROUND_HALF + i * size
            z0 = -GROUND_HALF + k * size
            # The patch's nearest point to the ring's centre.
            nx = min(max(0, x0), x0 + size)
            nz = min(max(0, z0), z0 + size)
            near = math.hypot(nx, nz)
            if near < RING_RADIUS + 80:
                continue
            far = max(abs(x0), abs(x0 + size), abs(z0), abs(z0 + size))
            n += 1
            cx, cz = RING_CENTRE[0] + x0 + size / 2, RING_CENTRE[1] + z0 + size / 2
            if far <= MAP_HALF:
                height = 14
                m = mesh("terrain_patch", size=size, resolution=10, height=height, seed=40, color="#4F8C3C",
                         high_color="#7DAA4E", offset=[cx, 0, cz])
                patches.append(obj(f"Hill{n}", (0, -5, 0), tag="Grass", components=[renderer(m), mesh_collider(m)]))
            else:
                height = 40 + 20 * ((i * 7 + k * 3) % 4)
                m = mesh("terrain_patch", size=size, resolution=8, height=height, seed=41 + (i + k) % 3,
                         color="#4F8C3C", high_color="#7DAA4E", offset=[cx, 0, cz])
                patches.append(obj(f"Hill{n}", (0, -height * 0.3, 0), components=[renderer(m)]))
    # The hills stand in front of the walls and the fog behind.
    walls = edge_walls(RING_CENTRE, MAP_HALF)
    return [ground, group("Hills", patches), group("EdgeWalls", walls)]


# ---- props in the streets, the start and the trackside views ----

def props():
    ramp = mesh("ramp", length=8, width=4.5, height=1.1, color="#C8A040")
    out = [obj("StreetRamp", (-102.5, STREET, 80), components=[renderer(ramp), mesh_collider(ramp)])]
    for k in range(4):
        out.append(obj(f"RoadworksBarrier{k}", (-184.8 + 3.2 * k, STREET, 126),
                       components=[renderer(mesh("barrier", length=3, height=1)), box_collider((3, 1, 0.4), (0, 0.5, 0))]))
    return group("Props", out)


def action_views():
    """Viewpoints of the action camera: 0 by the start, 1 to 9 round the town, the lot, the
    country roads and the ring; 10 rides with the car; 11 is never used."""
    spots = [(-8, 0, -86), (-27, 3, -109), (-11, 3.5, -62), (-29, 3, 22), (48, 3.5, -49), (110, 6, -12),
             (-29, 4, 300), (-5, 5, 600), (150, 6, 760), (-120, 8, 850), (-12.5, 1, -88), (0, 30, 0)]
    return group("ActionViews", [obj(f"View{k}", p, components=[]) for k, p in enumerate(spots)])


# ---- traffic ----

def traffic_keep_out():
    """What traffic must keep off: every block's pavement and the drift lot's grounds."""
    rects = []
    for x0, x1 in zip(NS_X, NS_X[1:]):
        for z0, z1 in zip(EW_Z, EW_Z[1:]):
            if not in_lot(x0, x1, z0, z1):
                rects.append((x0 + STREET_WIDTH / 2, z0 + STREET_WIDTH / 2, x1 - STREET_WIDTH / 2, z1 - STREET_WIDTH / 2))
    rects.append((LOT_X[0] + STREET_WIDTH / 2, LOT_Z[0] + STREET_WIDTH / 2, LOT_X[1] - STREET_WIDTH / 2,
                  LOT_Z[1] - STREET_WIDTH / 2))
    return rects


def layout():
    roads, squares = country_roads()
    return ([countryside(squares)] + hills() + [ring_road()] + roads + [grid_streets(), blocks()] + drift_lot() +
            [props(), obj("StartMarker", (-17, 0.05, -96), (0, 0, 0)), action_views()] + missions())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    parser.add_argument("--furniture", default=os.path.join(HERE, "city_furniture.json"))
    args = parser.parse_args()
    furniture = map_furniture.load(args.furniture, "city.py")
    # The furniture's empty traffic root, which the settings point at, gets the loops and cars.
    traffic = city_traffic.traffic(PITCH / 2, BLOCK / 2, traffic_keep_out())
    furniture = [traffic if o.get("name") == "Traffic" else o for o in furniture]
    Writer().dump(layout() + city_traffic.police() + furniture + [map_furniture.weather("Sunny")], args.output)


if __name__ == "__main__":
    main()
