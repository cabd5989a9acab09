"""Traffic and the police car of a generated map. Traffic cars drive waypoint loops, spread round
each loop at the loop's own speed, under the one /Traffic root that the settings' traffic switch
shows and hides; the police car first drives to a waypoint of its own and then turns on the
player (a head start, instead of being rammed while the level is still starting)."""
import math

from scene_parts import num, obj, vec
from traffic_loops import check_loop, loop_length, rect_loop, spots_along

RIDE = 0.73              # a traffic car's object above the street (its template's ride height)


def loop_group(n, points, cars, speed, first_offset, ride=RIDE, min_gap=60):
    """Loop `n`: its waypoints P0.. and its cars, spread evenly from `first_offset` along it."""
    loop = f"Loop{n}"
    kids = [obj(f"P{i}", (x, ride, z)) for i, (x, z) in enumerate(points)]
    paths = [f"/Traffic/{loop}/P{i}" for i in range(len(points))]
    for k, (x, z, heading, nxt) in enumerate(spots_along(points, len(cars), first_offset=first_offset)):
        kids.append({"template": cars[k], "name": f"Car{k}", "position": vec(x, ride, z),
                     "rotation": vec(0, heading, 0),
                     "components": [{"type": "Artificial", "MotorGucu": speed, "Noktalar": paths,
                                     "BulunduguNokta": nxt}]})
    assert loop_length(points) / len(cars) > min_gap, f"{loop}: cars too close together"
    return obj(loop, children=kids)


def block_loops(loops, grid, street_width=12, lane_offset=3, corner_radius=3):
    """The /Traffic root of a square street grid (centre lines `grid` both ways): a loop round
    each block of `loops` ((centre x, centre z), car templates, speed), in the right-hand lane,
    checked to keep off every block."""
    half = street_width / 2
    keep_out = [(x0 + half, z0 + half, x1 - half, z1 - half)
                for x0, x1 in zip(grid, grid[1:]) for z0, z1 in zip(grid, grid[1:])]
    children = []
    for n, ((cx, cz), cars, speed) in enumerate(loops, 1):
        x0, x1 = max(g for g in grid if g < cx), min(g for g in grid if g > cx)
        z0, z1 = max(g for g in grid if g < cz), min(g for g in grid if g > cz)
        points = rect_loop(x0, x1, z0, z1, lane_offset, corner_radius)
        check_loop(points, keep_out, 1.5)
        # The first car a little way along, so no car starts in a turn.
        children.append(loop_group(n, points, cars, speed, 20 + 9 * n))
    return obj("Traffic", children=children)


def police(start, target, height=0.1):
    """The police car and the waypoint it drives to before it turns on the player."""
    marker = obj("PoliceTarget", (target[0], 0.5, target[1]))
    heading = math.degrees(math.atan2(target[0] - start[0], target[1] - start[1])) % 360
    car = {"template": "traffic/Police", "name": "Police", "position": vec(start[0], height, start[1]),
           "rotation": vec(0, num(heading), 0),
           "components": [{"type": "ArtificialPolis", "Points": ["", "/PoliceTarget"], "LocationPoint": 1}]}
    return [marker, car]
