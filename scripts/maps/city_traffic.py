"""City's traffic and its police car: loops round single blocks of the town centre, two or three
cars on each at the loop's own speed, and the police car south of the start with its first target
up the street. Everything but the police car sits under /Traffic, which the settings' traffic
switch shows and hides."""
import math

from scene_parts import num, obj, vec
from traffic_loops import check_loop, loop_length, rect_loop, spots_along

LANE_OFFSET = 3          # lane centres from a street's centre line (12 m streets, two lanes)
CORNER_RADIUS = 3        # the turn's arc about the kerb corner, 3 m from the lane like the kerb
RIDE = 0.73              # a traffic car's object above the street (its template's ride height)
POLICE_START = (-17, -260)
POLICE_TARGET = (-17, -190)

# Blocks by their centre, with the templates of the cars on their loop and the loop's speed
# (units per second). Not the start's block (the player's car stands in its lane), nor those by
# the street ramp or the roadworks.
LOOPS = [
    ((-60, -80), ["traffic/HatchbackRed", "traffic/SaloonBlue"], 8),
    ((20, 0), ["traffic/VanWhite", "traffic/HatchbackYellow"], 7),
    ((-60, 0), ["traffic/SaloonSilver", "traffic/HatchbackTeal"], 8),
    ((20, -160), ["traffic/BusOrange", "traffic/SaloonBlack"], 6),
    ((-60, -160), ["traffic/HatchbackYellow", "traffic/VanGreen"], 7),
    ((-140, -80), ["traffic/SaloonBlue", "traffic/HatchbackRed"], 8),
    ((100, -160), ["traffic/SaloonSilver", "traffic/VanWhite"], 7),
    ((-140, 0), ["traffic/HatchbackTeal", "traffic/SaloonBlack", "traffic/HatchbackRed"], 8),
    ((20, 80), ["traffic/VanGreen", "traffic/HatchbackYellow"], 7),
    ((-60, 80), ["traffic/BusOrange", "traffic/SaloonSilver"], 6),
    ((-140, -160), ["traffic/HatchbackRed", "traffic/SaloonBlue"], 8),
    ((-220, -80), ["traffic/SaloonBlack", "traffic/VanWhite"], 7),
]


def traffic(half_pitch, block_half, keep_out):
    """The /Traffic root: one group of waypoints a loop and the loop's cars."""
    children = []
    for n, ((cx, cz), cars, speed) in enumerate(LOOPS, 1):
        points = rect_loop(cx - half_pitch, cx + half_pitch, cz - half_pitch, cz + half_pitch, LANE_OFFSET,
                           CORNER_RADIUS)
        check_loop(points, keep_out, 1.5)
        loop = f"Loop{n}"
        kids = [obj(f"P{i}", (x, RIDE, z)) for i, (x, z) in enumerate(points)]
        paths = [f"/Traffic/{loop}/P{i}" for i in range(len(points))]
        # Spread round the loop, the first a little way along so no car starts in a turn.
        for k, (x, z, heading, nxt) in enumerate(spots_along(points, len(cars), first_offset=20 + 9 * n)):
            kids.append({"template": cars[k], "name": f"Car{k}", "position": vec(x, RIDE, z),
                         "rotation": vec(0, heading, 0),
                         "components": [{"type": "Artificial", "MotorGucu": speed, "Noktalar": paths,
                                         "BulunduguNokta": nxt}]})
        assert loop_length(points) / len(cars) > 60, f"{loop}: cars too close together"
        children.append(obj(loop, children=kids))
    return obj("Traffic", children=children)


def police():
    """The police car and the waypoint it drives to before it turns on the player."""
    target = obj("PoliceTarget", (POLICE_TARGET[0], 0.5, POLICE_TARGET[1]))
    heading = math.degrees(math.atan2(POLICE_TARGET[0] - POLICE_START[0], POLICE_TARGET[1] - POLICE_START[1])) % 360
    car = {"template": "traffic/Police", "name": "Police", "position": vec(POLICE_START[0], 0.1, POLICE_START[1]),
           "rotation": vec(0, num(heading), 0),
           "components": [{"type": "ArtificialPolis", "Points": ["", "/PoliceTarget"], "LocationPoint": 1}]}
    return [target, car]
