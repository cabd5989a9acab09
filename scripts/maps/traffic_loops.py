"""Waypoint loops for traffic on a grid of streets, usable by any map with one.

Each loop runs round a rectangle of blocks in the right-hand lane, so the rectangle is always on
the driver's right and every turn is a right turn at a crossing, taken on an arc round the kerb's
corner. Loops round rectangles that share no block never cross each other: two loops on one street
use its two lanes in opposite directions, and each turn stays in its own corner of the crossing."""
import math


def rect_loop(x0, x1, z0, z1, lane_offset, corner_radius, arc_points=3):
    """The waypoints (x, z) of the loop round the rectangle whose sides are the street centre lines
    x = x0, x = x1, z = z0, z = z1 (x0 < x1, z0 < z1): north along the west side, east along the north
    side, south along the east side, west along the south side. Each corner is an arc of
    `corner_radius` about the kerb's corner, with `arc_points` points on it."""
    assert x0 < x1 and z0 < z1
    wx, ex = x0 + lane_offset, x1 - lane_offset
    sz, nz = z0 + lane_offset, z1 - lane_offset
    # Lane corners in driving order with the heading (degrees, 0 = +z) on the way in.
    corners = [((wx, nz), 0), ((ex, nz), 90), ((ex, sz), 180), ((wx, sz), 270)]
    points = []
    for (cx, cz), heading in corners:
        fx, fz = math.sin(math.radians(heading)), math.cos(math.radians(heading))
        rx, rz = fz, -fx                      # the driver's right
        # The arc's centre lies back along the way in and to the right, by the radius each.
        ox, oz = cx - fx * corner_radius + rx * corner_radius, cz - fz * corner_radius + rz * corner_radius
        for k in range(arc_points + 2):
            a = math.radians(90 * k / (arc_points + 1))
            # From the left of the centre (the arc's start) round to ahead of it (the end).
            px = ox - rx * corner_radius * math.cos(a) + fx * corner_radius * math.sin(a)
            pz = oz - rz * corner_radius * math.cos(a) + fz * corner_radius * math.sin(a)
            points.append((px, pz))
    return points


def loop_length(points):
    return sum(math.dist(points[i], points[(i + 1) % len(points)]) for i in range(len(points)))


def spots_along(points, count, first_offset=0.0):
    """`count` places evenly spaced round the loop: (x, z, heading, index of the next waypoint)."""
    total = loop_length(points)
    out = []
    for c in range(count):
        want = (first_offset + total * c / count) % total
        run = 0.0
        for i in range(len(points)):
            a, b = points[i], points[(i + 1) % len(points)]
            seg = math.dist(a, b)
            if run + seg > want or i == len(points) - 1:
                t = 0 if seg == 0 else (want - run) / seg
                x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360
                out.append((x, z, heading, (i + 1) % len(points)))
                break
            run += seg
    return out


def check_loop(points, keep_out, margin):
    """Asserts that no point of the loop, nor the middle of a leg between two, lies within `margin`
    of a keep-out rectangle (x0, z0, x1, z1): the pavements and everything on them."""
    for i in range(len(points)):
        a, b = points[i], points[(i + 1) % len(points)]
        for t in (0.0, 0.25, 0.5, 0.75):
            x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            for (rx0, rz0, rx1, rz1) in keep_out:
                inside = rx0 - margin < x < rx1 + margin and rz0 - margin < z < rz1 + margin
                assert not inside, f"traffic loop point ({x:.1f}, {z:.1f}) is within {margin} m of a block"
