"""The driver in every map car: two low-poly figures (character 0 and 1) seated behind the
steering wheel, their hands held on two targets on the wheel's rim, the cabin shown only in
the interior view and the mirrors shown only outside it, and the car's `Interaction` that
switches between them. cars.py calls `seat` and `interaction` for each map car.

A figure is one object carrying an `Animator` (a slow breathing and looking-about clip), the
`IKInteractionControlling` that pins the hands, and a `SkinnedMeshRenderer` whose pieces are
boxes carried by a skeleton of child objects; the head is a second skin on the child `HeadSkin`,
whose material the car's `Interaction` swaps for a clear one in the interior view. Every bone stands unrotated in the bind pose; the
pieces are turned along their limbs instead, so the clip and the hand targets are written in
the car's own axes.
"""

import math

# The two characters: clothes, skin and hair.
CHARACTERS = [
    {"jacket": "#B8322A", "sleeve": "#9C2A23", "trousers": "#2B2F3A", "skin": "#E0AC84", "hair": "#4A2E1C",
     "shoes": "#1C1C1E", "gloves": None, "long_hair": False},
    {"jacket": "#2A7F8C", "sleeve": "#226873", "trousers": "#4B4F58", "skin": "#B9805A", "hair": "#17130F",
     "shoes": "#6B4A2E", "gloves": "#202226", "long_hair": True},
]
EYES = "#1B1B22"
COCKPIT = "#2A2B30"
COCKPIT_TRIM = "#44464E"
GAUGES = "#F2E6C8"
MIRROR = "#1E1F24"

# Body proportions (m).
HIPS_UP = 0.18      # hips to the middle of the back
BACK_UP = 0.20      # middle of the back to the base of the neck
NECK_UP = 0.08
UPPER_ARM = 0.32
FOREARM = 0.30
SHOULDER_X = 0.19
THIGH = 0.42
SHIN = 0.40
HEAD_ROOM = 0.76    # hips sit this far under the roof, so the head clears it
SEAT_BACK = 0.38    # hips behind the steering wheel
GRIP = [(-0.15, 0.07, -0.03), (0.15, 0.07, -0.03)]  # left and right hand on the wheel, in its space
PARENT = "Chassis/Shell"  # the body and everything fixed on it, which the stance sliders move
WHEEL_LOCK = 100    # degrees the steering wheel turns each way (CarPhysics: 100 x the steering input)


def r4(v):
    return round(v + 0.0, 4)


def vec(*v):
    return [r4(x) for x in v]


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def length(a):
    return math.sqrt(sum(x * x for x in a))


def along(d):
    """Euler angles (pitch, yaw, 0) that turn the forward axis onto direction d."""
    n = length(d)
    x, y, z = (c / n for c in d)
    return vec(math.degrees(math.asin(max(-1.0, min(1.0, -y)))), math.degrees(math.atan2(x, z)), 0)


def box(size, color, offset=(0, 0, 0), bevel=0):
    m = {"generator": "box", "size": vec(*size), "color": color}
    if any(offset):
        m["offset"] = vec(*offset)
    if bevel:
        m["bevel"] = bevel
    return m


def wheel_place(car, s):
    b = car["body"]
    return [-0.36 * b["width"], s.deck + 0.16, s.cabin_front - 0.45]


def figure_frame(car, s):
    """Where the hips sit (the figure's origin) in the chassis, and the hand goals there."""
    b = car["body"]
    wheel = wheel_place(car, s)
    hips = [wheel[0], s.deck + b["cabin_height"] - HEAD_ROOM, wheel[2] - SEAT_BACK]
    hands = [add(wheel, g) for g in GRIP]
    return hips, hands


class Skeleton:
    """Bones as nested objects, and the skin's pieces that ride on them."""

    def __init__(self):
        self.paths = []      # bone paths from the figure object
        self.world = []      # bone positions in the figure's space
        self.children = {}   # path -> list of child bone objects
        self.pieces, self.piece_bones, self.piece_rotations, self.piece_blend = [], [], [], []

    def bone(self, name, at, parent=None):
        path = name if parent is None else f"{self.paths[parent]}/{name}"
        origin = [0, 0, 0] if parent is None else self.world[parent]
        self.paths.append(path)
        self.world.append(at)
        self.children[path] = []
        node = {"name": name, "position": vec(*sub(at, origin))}
        if parent is None:
            self.root = node
        else:
            self.children[self.paths[parent]].append(node)
        self.nodes = getattr(self, "nodes", {})
        self.nodes[path] = node
        return len(self.paths) - 1

    def piece(self, bone, mesh, rotation=(0, 0, 0), blend=0):
        self.pieces.append(mesh)
        self.piece_bones.append(bone)
        self.piece_rotations.append(vec(*rotation))
        self.piece_blend.append(r4(blend))

    def limb(self, bone, towards, thickness, color, blend=0.05):
        """A box from the bone's origin to `towards` (a point in the figure's space)."""
        d = sub(towards, self.world[bone])
        n = length(d)
        self.piece(bone, box((thickness, thickness, n), color, (0, 0, n * 0.5)), along(d), blend)

    def tree(self):
        def build(path):
            node = self.nodes[path]
            kids = self.children[path]
            if kids:
                node["children"] = [build(self._path_of(k)) for k in kids]
            return node
        return build(self.paths[0])

    def _path_of(self, node):
        for p, n in self.nodes.items():
            if n is node:
                return p
        raise KeyError(node["name"])


def elbow_between(shoulder, hand, upper, lower, outward):
    """Where the elbow sits for a shoulder-hand pair: bent down and a little outward."""
    d = sub(hand, shoulder)
    n = length(d)
    u = [c / n for c in d]
    reach = min(n, (upper + lower) * 0.999)
    a = (upper * upper + reach * reach - lower * lower) / (2 * upper * reach)
    a = max(-1.0, min(1.0, a))
    h = math.sqrt(max(0.0, 1 - a * a)) * upper
    bend = [outward * 0.35, -1.0, 0.0]
    k = sum(bend[i] * u[i] for i in range(3))
    bend = [bend[i] - k * u[i] for i in range(3)]
    bn = length(bend)
    bend = [c / bn for c in bend]
    return [shoulder[i] + u[i] * a * upper + bend[i] * h for i in range(3)]


def shoulder_at(side):
    return [-SHOULDER_X if side == "L" else SHOULDER_X, HIPS_UP + BACK_UP - 0.04, -0.04]


def check_reach(car, s):
    """Both hands must reach the rim at every turn of the wheel, or the IK would leave them off it."""
    hips, _ = figure_frame(car, s)
    wheel = wheel_place(car, s)
    for side, (gx, gy, gz) in zip("LR", GRIP):
        shoulder = add(hips, shoulder_at(side))
        for a in range(-WHEEL_LOCK, WHEEL_LOCK + 1, 5):
            t = math.radians(a)
            grip = [gx * math.cos(t) - gy * math.sin(t), gx * math.sin(t) + gy * math.cos(t), gz]
            d = length(sub(add(wheel, grip), shoulder))
            if not abs(UPPER_ARM - FOREARM) < d < 0.97 * (UPPER_ARM + FOREARM):
                raise SystemExit(f"driver.py: the {side} hand cannot hold the wheel turned {a} degrees "
                                 f"({d:.3f} m from the shoulder) in a car of cabin height {car['body']['cabin_height']}")


def figure(car, s, index, name, active):
    c = CHARACTERS[index]
    hips_at, hand_goals = figure_frame(car, s)
    hands = [sub(h, hips_at) for h in hand_goals]  # in the figure's space
    sk = Skeleton()
    hips = sk.bone("Hips", [0, 0, 0])
    spine = sk.bone("Spine", [0, HIPS_UP, -0.02], hips)
    chest = sk.bone("Chest", [0, HIPS_UP + BACK_UP, -0.04], spine)
    neck = sk.bone("Neck", [0, HIPS_UP + BACK_UP + 0.02, -0.03], chest)
    head = sk.bone("Head", [0, HIPS_UP + BACK_UP + NECK_UP, -0.02], neck)
    arms = []
    check_reach(car, s)
    for side in ("L", "R"):
        shoulder = shoulder_at(side)
        hand = hands[0 if side == "L" else 1]
        # The bind pose reaches toward the wheel; the IK pass puts the hand exactly on its goal.
        elbow = elbow_between(shoulder, hand, UPPER_ARM, FOREARM, -1 if side == "L" else 1)
        wrist = add(elbow, [c * FOREARM / length(sub(hand, elbow)) for c in sub(hand, elbow)])
        upper = sk.bone(f"UpperArm{side}", shoulder, chest)
        fore = sk.bone(f"Forearm{side}", elbow, upper)
        palm = sk.bone(f"Hand{side}", wrist, fore)
        arms.append((upper, fore, palm, elbow, wrist, hand))
    legs = []
    for side, x in (("L", -0.1), ("R", 0.1)):
        knee = [x * 1.2, 0.04, THIGH]
        ankle = [x * 1.2, 0.04 - SHIN * 0.9, THIGH + SHIN * 0.42]
        thigh = sk.bone(f"Thigh{side}", [x, 0, 0], hips)
        shin = sk.bone(f"Shin{side}", knee, thigh)
        foot = sk.bone(f"Foot{side}", ankle, shin)
        legs.append((thigh, shin, foot, knee, ankle))

    # The skin.
    sk.piece(hips, box((0.34, 0.16, 0.26), c["trousers"], (0, 0.04, -0.02)))
    sk.piece(spine, box((0.34, 0.26, 0.2), c["jacket"], (0, 0.06, 0)), blend=0.08)
    sk.piece(chest, box((0.42, 0.14, 0.24), c["jacket"], (0, -0.04, 0), bevel=0.03), blend=0.06)
    sk.piece(neck, box((0.09, 0.1, 0.09), c["skin"], (0, 0.03, 0)))
    sk.piece(head, box((0.18, 0.22, 0.21), c["skin"], (0, 0.11, 0.01), bevel=0.03))
    sk.piece(head, box((0.2, 0.07, 0.22), c["hair"], (0, 0.215, -0.005), bevel=0.02))
    if c["long_hair"]:
        sk.piece(head, box((0.2, 0.2, 0.06), c["hair"], (0, 0.12, -0.095)))
    for ex in (-0.045, 0.045):
        sk.piece(head, box((0.035, 0.025, 0.01), EYES, (ex, 0.13, 0.12)))
    sk.piece(head, box((0.04, 0.05, 0.03), c["skin"], (0, 0.09, 0.125)))  # the nose
    glove = c["gloves"] or c["skin"]
    for upper, fore, palm, elbow, wrist, hand in arms:
        sk.limb(upper, elbow, 0.1, c["jacket"])
        sk.limb(fore, wrist, 0.085, c["sleeve"])
        d = sub(hand, elbow)
        sk.piece(palm, box((0.08, 0.04, 0.11), glove, (0, 0, 0.04)), along(d), 0.03)
    for thigh, shin, foot, knee, ankle in legs:
        sk.limb(thigh, knee, 0.15, c["trousers"])
        sk.limb(shin, ankle, 0.12, c["trousers"])
        sk.piece(foot, box((0.1, 0.08, 0.22), c["shoes"], (0, -0.03, 0.08)))

    # Paths from the car template's root, where content resolves them.
    here = f"{PARENT}/{name}/"
    bones = [here + p for p in sk.paths]
    arm_paths = [[bones[b] for b in (upper, fore, palm)] for upper, fore, palm, *_ in arms]
    # The clip: breathing in the back, the head looking about, the shoulders swaying (the IK
    # holds the hands whatever the arms do). Four seconds, back to the first key.
    clip_bones = [bones[b] for b in (spine, chest, head, arms[0][0], arms[1][0])]
    keys = [0, 1, 2, 3]
    pose = [
        [(0, 0, 0), (0, 0, 0), (0, -6, 0), (0, 0, 0), (0, 0, 0)],
        [(2, 0, 1), (-1.5, 0, 0), (3, 4, 0), (4, 0, 3), (-3, 0, -2)],
        [(0, 0, 0), (0, 0, 0), (0, 10, 0), (0, 0, 0), (0, 0, 0)],
        [(2, 0, -1), (-1.5, 0, 0), (-3, 2, 0), (-3, 0, -2), (4, 0, 3)],
    ]
    rotations = [vec(*r) for key in pose for r in key]
    # The head is a skin of its own, so the interior view can leave it out: the interior camera
    # sits at the driver's eyes, and the head would fill half its picture.
    body = [k for k, b in enumerate(sk.piece_bones) if b != head]
    face = [k for k, b in enumerate(sk.piece_bones) if b == head]

    def skin(keys, bone_list, bone_of, material):
        return {"type": "SkinnedMeshRenderer", "bones": bone_list, "pieces": [sk.pieces[k] for k in keys],
                "piece_bones": [bone_of(sk.piece_bones[k]) for k in keys],
                "piece_rotations": [sk.piece_rotations[k] for k in keys],
                "piece_blend": [sk.piece_blend[k] for k in keys], "material": material}

    components = [
        {"type": "Animator", "clip_bones": clip_bones, "clip_times": keys, "clip_rotations": rotations,
         "clip_length": 4, "left_arm": arm_paths[0], "right_arm": arm_paths[1], "elbow_hint": vec(0, -1, -0.3)},
        {"type": "IKInteractionControlling",
         "IKLooking": [f"{PARENT}/SteeringWheel/HandTargetL", f"{PARENT}/SteeringWheel/HandTargetR"]},
        skin(body, bones, lambda b: b, BODY),
    ]
    head_skin = {"name": "HeadSkin", "components": [skin(face, [bones[head]], lambda b: 0, OUTSIDE[index])]}
    o = {"name": name, "position": vec(*hips_at), "components": components, "children": [sk.tree(), head_skin]}
    if not active:
        o["active"] = False
    return o


# The figures' body material, and their heads' materials: shown outside the interior view, and
# left out of it (fully clear).
BODY = {"color": "#FFFFFF"}
OUTSIDE = [{"color": "#FFFFFF"}, {"color": "#FFFFFF"}]
INSIDE = [{"color": [1, 1, 1, 0], "transparent": True}, {"color": [1, 1, 1, 0], "transparent": True}]


def hand_targets():
    """Children of the steering wheel, so they turn with it."""
    return [{"name": f"HandTarget{side}", "position": vec(*g)} for side, g in zip("LR", GRIP)]


def cabin(car, s):
    """What the interior view adds: a dashboard panel with a lit gauge cluster, and seats."""
    b = car["body"]
    wheel = wheel_place(car, s)
    inner = b["width"] - 0.16
    dash_z = wheel[2] + 0.3
    panel = box((inner, 0.12, 0.26), COCKPIT, (0, 0, 0), bevel=0.02)
    cluster = box((0.3, 0.06, 0.04), GAUGES, (0, 0, 0))
    hips, _ = figure_frame(car, s)
    seat_back = box((0.46, 0.55, 0.1), COCKPIT_TRIM, (0, 0, 0), bevel=0.02)
    parts = [
        {"name": "Panel", "position": vec(0, s.deck - 0.03, dash_z), "components": [{"type": "MeshRenderer", "mesh": panel}]},
        {"name": "Gauges", "position": vec(wheel[0], s.deck + 0.045, dash_z - 0.13),
         "components": [{"type": "MeshRenderer", "mesh": cluster, "emissive": "#3A3020"}]},
    ]
    for side, x in (("L", hips[0]), ("R", -hips[0])):
        parts.append({"name": f"Seat{side}", "position": vec(x, hips[1] + 0.25, hips[2] - 0.2),
                      "rotation": vec(-8, 0, 0), "components": [{"type": "MeshRenderer", "mesh": seat_back}]})
    return {"name": "Cabin", "active": False, "children": parts}


def mirrors(car, s):
    """What only the outside views show: the door mirrors by the windscreen's foot."""
    b = car["body"]
    z = s.cabin_front - 0.15
    glass = box((0.16, 0.1, 0.05), MIRROR, (0, 0, 0), bevel=0.01)
    return {"name": "Mirrors", "children": [
        {"name": f"Mirror{side}", "position": vec(x * (b["width"] * 0.5 + 0.06), s.deck + 0.08, z),
         "components": [{"type": "MeshRenderer", "mesh": glass}]} for side, x in (("L", -1), ("R", 1))]}


def seat(car, s, chassis_children):
    """Adds the figures, the cabin and the mirrors to the body's shell, and the hand targets to its
    steering wheel."""
    for part in chassis_children:
        if part["name"] == "SteeringWheel":
            part["children"] = part.get("children", []) + hand_targets()
    chassis_children += [figure(car, s, 0, "Driver0", True), figure(car, s, 1, "Driver1", False),
                         mirrors(car, s), cabin(car, s)]
    return chassis_children


def interaction():
    """The car's component that picks the figure and fits the car to the interior view."""
    return {"type": "Interaction",
            "Interactions": [f"{PARENT}/{n}" for n in ("Driver0", "Driver1", "Mirrors", "Cabin")],
            "Materials": OUTSIDE + INSIDE,
            "MeshRendererMaterials": [f"{PARENT}/Driver0/HeadSkin", f"{PARENT}/Driver1/HeadSkin"]}
