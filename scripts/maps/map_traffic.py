"""Traffic and the police car of a generated map. Traffic cars drive waypoint loops, spread round
each loop at the loop's own speed, under the one /Traffic root that the settings' traffic switch
shows and hides; the police car first drives to a waypoint of its own and then turns on the
player (a head start, instead of being rammed while the level is still starting)."""
import math

from scene_parts import num, obj, vec
from traffic_loops import loop_length, spots_along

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


def police(start, target, height=0.1):
    """The police car and the waypoint it drives to before it turns on the player."""
    marker = obj("PoliceTarget", (target[0], 0.5, target[1]))
    heading = math.degrees(math.atan2(target[0] - start[0], target[1] - start[1])) % 360
    car = {"template": "traffic/Police", "name": "Police", "position": vec(start[0], height, start[1]),
           "rotation": vec(0, num(heading), 0),
           "components": [{"type": "ArtificialPolis", "Points": ["", "/PoliceTarget"], "LocationPoint": 1}]}
    return [marker, car]
