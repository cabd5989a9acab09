"""Things that stand on the generated maps: trees, buildings, street lamps, and the unseen walls
at a map's edge."""
from map_roads import VERGE_TOP
from scene_parts import box_collider, mesh, obj, renderer

LEAVES = ["#2F7A38", "#3C8A36", "#4F9A3A"]


def tree(name, x, y, z, rng, scale=1.0, leaves=LEAVES):
    height = round(rng.uniform(6, 10) * scale, 2)
    m = mesh("tree", height=height, radius=round(height * 0.3, 2), style=rng.randrange(2), seed=rng.randrange(1000),
             color=rng.choice(leaves))
    return obj(name, (x, y, z), components=[renderer(m), box_collider((0.8, 3, 0.8), (0, 1.5, 0))])


def pine(name, x, y, z, rng, scale=1.0, colors=("#2A5A3A", "#244F35", "#31664A"), snow=None):
    """A conifer: stacked cones, slimmer than a broadleaf; `snow` lightens its tiers' colour."""
    height = round(rng.uniform(7, 12) * scale, 2)
    params = dict(height=height, radius=round(height * 0.22, 2), style=0, seed=rng.randrange(1000),
                  color=snow or rng.choice(colors))
    return obj(name, (x, y, z), components=[renderer(mesh("tree", **params)), box_collider((0.8, 3, 0.8), (0, 1.5, 0))])


def building(name, x, z, width, depth, floors, seed, floor_height=3.2, rotation=0, y=VERGE_TOP, **colors):
    m = mesh("building", width=width, depth=depth, floors=floors, floor_height=floor_height, seed=seed, **colors)
    h = floors * floor_height
    return obj(name, (x, y, z), (0, rotation, 0),
               components=[renderer(m), box_collider((width, h, depth), (0, h / 2, 0))])


def lamp(name, x, y, z, heading, height=6.5):
    m = mesh("lamp_post", height=height, arm_length=1.8)
    return obj(name, (x, y, z), (0, heading, 0),
               components=[renderer(m), box_collider((0.4, height, 0.4), (0, height / 2, 0))])


def edge_walls(centre, half, length=250):
    """Unseen walls, 50 m tall, `half` from `centre` on every side, in `length` pieces (no box
    much longer than a car is wide against it)."""
    walls = []
    pieces = int(2 * half / length)
    assert pieces * length == 2 * half, f"walls of {length} m leave gaps along {2 * half} m"
    for side, (ax, az) in enumerate(((1, 0), (-1, 0), (0, 1), (0, -1))):
        for k in range(pieces):
            along = -half + length / 2 + length * k
            x, z = (ax * half, along) if ax else (along, az * half)
            size = (4, 50, length) if ax else (length, 50, 4)
            walls.append(obj(f"EdgeWall{side}_{k}", (centre[0] + x, 20, centre[1] + z), components=[box_collider(size)]))
    return walls
