"""City's traffic and its police car: loops round single blocks of the town centre, two or three
cars on each at the loop's own speed, and the police car south of the start. The police car first
drives south out of town to a waypoint on the south road and only then turns on the player, who so
gets a head start of half a minute or so instead of being rammed while the level is still starting. Everything but the police car sits under /Traffic, which the settings' traffic
switch shows and hides."""
import map_traffic
from map_traffic import loop_group
from scene_parts import obj
from traffic_loops import check_loop, rect_loop

LANE_OFFSET = 3          # lane centres from a street's centre line (12 m streets, two lanes)
CORNER_RADIUS = 3        # the turn's arc about the kerb corner, 3 m from the lane like the kerb
POLICE_START = (-23, -300)      # the southbound lane of the start's street
POLICE_TARGET = (-20, -670)     # on the south road, past the town's last crossing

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
        # The first car a little way along, so no car starts in a turn.
        children.append(loop_group(n, points, cars, speed, 20 + 9 * n))
    return obj("Traffic", children=children)


def police():
    return map_traffic.police(POLICE_START, POLICE_TARGET)
