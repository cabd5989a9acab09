"""Roads shared by the generated maps: straight 12 m road pieces, 90° bends and 180° hairpins
drawn as stacked discs, and the heights every map lays its flat surfaces at.

A bend's or hairpin's asphalt is a full disc of layers (asphalt, edge lines, centre line); the
part of it that is not road is hidden under covers laid a little higher, which in turn lie just
below the straight streets, so a straight that runs into a bend shows over its cover."""
import math

from scene_parts import disc, heading_vector, mesh, mesh_collider, obj, renderer, slab

# ---- palette of the road surface ----
ASPHALT = "#30353F"
WHITE = "#E6E6E0"
YELLOW = "#F5C729"

# ---- heights of the flat surfaces (their upper faces) ----
CURVE_BASE = 0.0          # a bend's asphalt; its markings lie in 3 mm steps above it
CURVE_COVER = 0.022       # the ground laid over the rest of a bend's discs
STREET = 0.03             # every straight street and crossing
KERB = 0.15               # pavements
VERGE_TOP = 0.155         # grass and plazas on the blocks

STREET_WIDTH = 12


def road_piece(name, start, heading, length, collider=True):
    """A straight 12 m street from `start` along `heading` (degrees, 0 = +z)."""
    dx, dz = heading_vector(heading)
    centre = (start[0] + dx * length / 2, start[1] + dz * length / 2)
    strip = mesh("road_strip", length=length, width=STREET_WIDTH, lanes=2, dash_length=3)
    comps = [renderer(strip)]
    if collider:
        comps.append(mesh_collider(mesh("plane", size=[STREET_WIDTH, length])))
    return obj(name, (centre[0], STREET, centre[1]), (0, heading % 360, 0), tag="Road" if collider else None,
               components=comps)


def _road_discs(radius):
    """The layers of a curved road of centre-line `radius`, outermost first, each one disc."""
    outer = radius + STREET_WIDTH / 2
    edge = STREET_WIDTH / 2 - 0.25          # the white edge lines, as on a straight street
    layers = [(outer, ASPHALT), (radius + edge + 0.075, WHITE), (radius + edge - 0.075, ASPHALT),
              (radius + 0.075, YELLOW), (radius - 0.075, ASPHALT), (radius - edge + 0.075, WHITE),
              (radius - edge - 0.075, ASPHALT)]
    return [disc(f"Layer{k}", (0, 0), r, CURVE_BASE + 0.003 * k, color, tag="Road" if k == 0 else None,
                 collider=k == 0) for k, (r, color) in enumerate(layers)]


def bend(name, start, heading, turn, radius, cover_color, cover_tag="Grass"):
    """A 90° bend of a 12 m road with its centre line at `radius`, entered at `start` along
    `heading`; `turn` is +1 to the right, -1 to the left. Discs of asphalt and markings are cut
    to the one quadrant by ground laid over the other three and inside the curve.
    Returns the objects, the end point and heading, and the square the bend's pieces cover."""
    fx, fz = heading_vector(heading)
    sx, sz = heading_vector(heading + 90 * turn)
    centre = (start[0] + sx * radius, start[1] + sz * radius)
    end = (centre[0] + fx * radius, centre[1] + fz * radius)
    # The quadrant of the arc, seen from its centre.
    qx = math.copysign(1, (start[0] - centre[0]) + (end[0] - centre[0]))
    qz = math.copysign(1, (start[1] - centre[1]) + (end[1] - centre[1]))
    outer = radius + STREET_WIDTH / 2
    parts = _road_discs(radius)
    parts.append(disc("Inside", (0, 0), radius - STREET_WIDTH / 2, CURVE_COVER, cover_color, tag=cover_tag,
                      collider=True))
    half = outer / 2
    for k, (cx, cz) in enumerate(((qx, -qz), (-qx, qz), (-qx, -qz))):
        parts.append(slab(f"Cover{k}", (cx * half, cz * half), (outer, outer), CURVE_COVER, cover_color, tag=cover_tag))
    square = (centre[0] - outer, centre[1] - outer, centre[0] + outer, centre[1] + outer)
    return obj(name, (centre[0], 0, centre[1]), children=parts), end, (heading + 90 * turn) % 360, square


def hairpin(name, start, heading, turn, radius, cover_color, cover_tag="Grass"):
    """A 180° hairpin of a 12 m road with its centre line at `radius`, entered at `start` along
    `heading` (0, 90, 180 or 270) and left along the opposite heading, 2 × `radius` to the side
    (`turn` +1 to the right, -1 to the left). The half of the discs behind the turn's centre is
    covered with ground, as is the inside of the curve. Returns the objects, the end point and
    heading, and the rectangle the pieces cover."""
    fx, fz = heading_vector(heading)
    sx, sz = heading_vector(heading + 90 * turn)
    centre = (start[0] + sx * radius, start[1] + sz * radius)
    end = (centre[0] + sx * radius, centre[1] + sz * radius)
    outer = radius + STREET_WIDTH / 2
    parts = _road_discs(radius)
    parts.append(disc("Inside", (0, 0), radius - STREET_WIDTH / 2, CURVE_COVER, cover_color, tag=cover_tag,
                      collider=True))
    # The cover: the half of the square behind the centre (where the straights come from).
    size = (outer * 2, outer) if abs(fz) > 0.5 else (outer, outer * 2)
    parts.append(slab("Cover", (-fx * outer / 2, -fz * outer / 2), size, CURVE_COVER, cover_color, tag=cover_tag))
    square = (centre[0] - outer, centre[1] - outer, centre[0] + outer, centre[1] + outer)
    return obj(name, (centre[0], 0, centre[1]), children=parts), end, (heading + 180) % 360, square


def winding_road(name, start, heading, steps, cover_color, cover_tag="Grass"):
    """A road of straights, bends and hairpins in turn: ("straight", length), ("bend", turn, radius)
    or ("hairpin", turn, radius). Returns the group, the end point and heading, and the squares
    its curves cover."""
    parts, squares, at = [], [], start
    for n, step in enumerate(steps, 1):
        if step[0] == "straight":
            parts.append(road_piece(f"Straight{n}", at, heading, step[1]))
            fx, fz = heading_vector(heading)
            at = (at[0] + fx * step[1], at[1] + fz * step[1])
            continue
        make = bend if step[0] == "bend" else hairpin
        piece, at, heading, square = make(f"{step[0].title()}{n}", at, heading, step[1], step[2], cover_color,
                                          cover_tag)
        parts.append(piece)
        squares.append(square)
    return obj(name, children=parts), at, heading, squares


def road_centre_line(start, heading, steps, spacing=4.0):
    """Points (x, z) along a winding road's centre line, about `spacing` apart: for the traffic
    that drives it and for the tests that check what lies on it."""
    points, at = [start], start
    for step in steps:
        fx, fz = heading_vector(heading)
        if step[0] == "straight":
            n = max(1, int(step[1] / spacing))
            points += [(at[0] + fx * step[1] * k / n, at[1] + fz * step[1] * k / n) for k in range(1, n + 1)]
            at = points[-1]
            continue
        turn, radius = step[1], step[2]
        sweep = 90 if step[0] == "bend" else 180
        sx, sz = heading_vector(heading + 90 * turn)
        centre = (at[0] + sx * radius, at[1] + sz * radius)
        n = max(2, int(math.radians(sweep) * radius / spacing))
        for k in range(1, n + 1):
            a = math.radians(sweep * k / n)
            # From the start (to the side of the centre, opposite `s`) round through `f`.
            px = centre[0] - sx * radius * math.cos(a) + fx * radius * math.sin(a)
            pz = centre[1] - sz * radius * math.cos(a) + fz * radius * math.sin(a)
            points.append((px, pz))
        at = points[-1]
        heading = (heading + turn * sweep) % 360
    return points


def square_grid_streets(grid, subdivisions=8):
    """The streets of a square grid whose centre lines are `grid` both ways: one collider surface
    under the whole grid at street level (every pavement lies above it), the street pieces drawn
    over it between the crossings, and the crossings."""
    half = STREET_WIDTH / 2
    lo, hi = grid[0] - half, grid[-1] + half
    surface = mesh("plane", size=[hi - lo, hi - lo], subdivisions=subdivisions)
    pieces = [obj("StreetSurface", ((lo + hi) / 2, STREET, (lo + hi) / 2), tag="Road",
                  components=[mesh_collider(surface)])]
    n = 0
    for x in grid:
        for z0, z1 in zip(grid, grid[1:]):
            n += 1
            pieces.append(road_piece(f"StreetNS{n}", (x, z0 + half), 0, z1 - z0 - STREET_WIDTH, collider=False))
            pieces.append(road_piece(f"StreetEW{n}", (z0 + half, x), 90, z1 - z0 - STREET_WIDTH, collider=False))
    n = 0
    for x in grid:
        for z in grid:
            n += 1
            pieces.append(slab(f"Crossing{n}", (x, z), (STREET_WIDTH, STREET_WIDTH), STREET, ASPHALT, collider=False))
    return pieces
