"""The garage's looks for every car, as parts of its templates: seven wheel models, spoilers,
hoods and roof parts that sit on the car's own body, neon under it, and the car's
ModificationSelectedSystem with its own keys. cars.py calls this for the map car and the
showroom model alike, so both carry the same parts; scripts/garage/garage.py reads the key
names and the variants' names from here.

Variant 0 of every part list is the car as described in cars.py (its own wheels, its spoiler or
hood scoop, or nothing); variant 1 is the other free choice; 2..6 are sold in the garage.
Painted parts are white underneath, so the paint (the material's colour) is what shows."""
import math

CATEGORIES = ["Paint", "Wheels", "Spoiler", "Neon", "Hood", "Roof", "Glass"]
VARIANTS = 7

# What shows under the paint, the glass tint and the neon colour: the garage's colours are
# deep, so the base is brighter than white to make them read as a clear coat, tinted glass and
# glowing tubes. The neon on the ground is a soft pool.
PAINT_BASE = [1.5, 1.5, 1.5, 1]
GLASS_BASE = [1.3, 1.4, 1.55, 0.62]
NEON_BASE = [6, 6, 6, 1]
NEON_GLOW_BASE = [2.2, 2.2, 2.2, 0.38]
CARBON = "#16171A"
INTAKE = "#08080A"

# Wheels after the car's own: (name, rim style, rim colour, tyre colour).
WHEELS = [
    ("STEEL", 1, "#4A4E55", "#121214"),
    ("CHROME", 3, "#E8ECF2", "#111113"),
    ("GOLD", 4, "#D4AF37", "#121214"),
    ("RED STAR", 2, "#B8261E", "#16130F"),
    ("BLACK", 0, "#1E1F22", "#0A0A0B"),
    ("BLUE", 3, "#3C8CE8", "#1A1816"),
]


def selection_keys(index):
    """The keys of car `index`'s seven choices, paint to glass."""
    return [f"Car{index} {c}" for c in CATEGORIES]


def suspension_keys(index):
    """Height and tilt: the first-run presets write those of cars 0..2."""
    return [f"UpDowning {index}", f"LeftRighting {index}"]


def item_keys(index):
    """The ownership keys of car `index`'s 35 sold variants, by item number."""
    return [f"Car{index} Item {n}" for n in range(35)]


def r4(v):
    v = round(v, 4)
    return int(v) if v == int(v) else v


def vec(*v):
    return [r4(x) for x in v]


def obj(name, position=None, components=None, children=None, rotation=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, **extra):
    return dict({"type": "MeshRenderer", "mesh": mesh}, **extra)


# ---- where parts sit on the body ----

class Fit:
    """Heights of the body's top, from the same numbers the car_body generator uses
    (src/vehicle/MeshGenCarShape.cpp), in the body's own frame (its middle at 0)."""

    def __init__(self, s):
        self.s = s
        b = s.b
        self.b = b
        self.length, self.width, self.height = b["length"], b["width"], b["height"]
        self.open_top = b.get("cabin_style", 0) == 1
        self.pickup = b["tail_shape"] == 3
        nose_flat = [self.s.nose - 0.2 * self.length, self.s.nose - 0.06 * self.length, s.cabin_front][b["nose_shape"]]
        self.bonnet_flat_end = max(nose_flat, s.cabin_front)
        self.nose_top = s.bottom + [0.6, 0.85, 0.38][b["nose_shape"]] * s.body_height
        front_rake = (0.42 if b["nose_shape"] == 2 else 0.33) * b["cabin_length"]
        rear_rake = [0.12, 0.28, 0.5, 0.05][b["tail_shape"]] * b["cabin_length"]
        self.roof_y = self.height * 0.5
        self.roof_front = s.cabin_front - front_rake
        self.roof_rear = s.cabin_rear + rear_rake
        self.roof_width = self.width - 0.32 * self.width
        self.hoop_z = self.roof_rear + min(0.12, 0.2 * b["cabin_length"])
        self.bed_floor = s.bottom + 0.4 * s.body_height
        self.tail_slope_end = [min(s.tail + 0.06 * self.length, s.cabin_rear), min(s.tail + 0.12 * self.length, s.cabin_rear),
                               s.cabin_rear, s.cabin_rear][b["tail_shape"]]

    def bonnet_top_at(self, z):
        if z <= self.bonnet_flat_end:
            return self.s.deck
        share = (z - self.bonnet_flat_end) / (self.s.nose - self.bonnet_flat_end)
        return self.s.deck + share * (self.nose_top - self.s.deck)

    def bonnet_pitch(self):
        """Degrees about x that lay a part flat on the bonnet's slope (the nose end down)."""
        run = self.s.nose - self.bonnet_flat_end
        return math.degrees(math.atan2(self.s.deck - self.nose_top, run)) if run > 1e-6 else 0

    def bonnet_place(self, length):
        """Where a hood part of about `length` goes: on the flat bonnet when there is room,
        else along its slope. Returns (z, y, pitch, length)."""
        flat = self.bonnet_flat_end - self.s.cabin_front
        if flat >= 0.5:
            length = min(length, flat - 0.12)
            z = self.s.cabin_front + 0.06 + length * 0.5 + 0.35 * (flat - 0.12 - length)
            return z, self.s.deck, 0, length
        run = self.s.nose - self.bonnet_flat_end
        length = min(length, 0.75 * run)
        z = self.bonnet_flat_end + run * 0.45
        return z, self.bonnet_top_at(z), self.bonnet_pitch(), length


# ---- the part lists ----

def spoilers(car, fit):
    """Seven spoilers: the car's own (or none), then the other free choice, then a painted
    ducktail and four wings. Returns the objects and which of them take the paint."""
    s = fit.s
    own = car.get("spoiler")
    span = min(0.82 * fit.width, 1.75)

    def place(name, sp, painted=False):
        z = s.tail + sp["from_tail"]
        y, height = s.tail_top_at(z), sp["height"]
        if fit.pickup:
            if sp["style"] == 3:
                # A lip along the tailgate's top.
                z, y = s.tail + min(sp["chord"], 0.06) * 0.5, s.deck
                sp = dict(sp, chord=min(sp["chord"], 0.06), width=fit.width)
            else:
                # The wing's struts stand on the load bed's floor and the wing clears the walls.
                y, height = fit.bed_floor, height + s.deck - fit.bed_floor
        mesh = {"generator": "spoiler", "width": sp["width"], "height": r4(height), "chord": sp["chord"],
                "style": sp["style"], "color": PAINT_BASE if painted else sp["color"]}
        return obj(name, vec(0, y, z), [renderer(mesh)])

    lip = {"width": round(0.9 * fit.width, 3), "height": 0.07, "chord": 0.2, "style": 3, "from_tail": 0.12}
    ducktail = {"width": round(0.92 * fit.width, 3), "height": 0.12, "chord": 0.26, "style": 3, "from_tail": 0.14}
    wings = [
        {"width": round(span, 3), "height": 0.24, "chord": 0.28, "style": 0, "color": CARBON, "from_tail": 0.26},
        {"width": round(span, 3), "height": 0.2, "chord": 0.26, "style": 1, "color": CARBON, "from_tail": 0.24},
        {"width": round(span, 3), "height": 0.32, "chord": 0.32, "style": 2, "color": CARBON, "from_tail": 0.28},
        {"width": round(min(span + 0.1, fit.width - 0.04), 3), "height": 0.36, "chord": 0.3, "style": 4,
         "color": CARBON, "from_tail": 0.3},
    ]
    parts, painted, names = [], [], []
    if own:
        parts += [place("Spoiler0", own), obj("Spoiler1")]
        names += ["STOCK", "NONE"]
    else:
        parts += [obj("Spoiler0"), place("Spoiler1", lip, painted=True)]
        painted.append("Spoiler1")
        names += ["NONE", "LIP"]
    parts.append(place("Spoiler2", ducktail, painted=True))
    painted.append("Spoiler2")
    names.append("DUCKTAIL")
    for i, wing in enumerate(wings):
        parts.append(place(f"Spoiler{3 + i}", wing))
    names += ["WING", "GURNEY", "TWIN WING", "GT WING"]
    return parts, painted, names


def hoods(car, fit):
    """Seven hoods: the car's own scoop (or none), the other free choice, then four painted
    scoops and bulges and a black louvred vent."""
    s = fit.s
    width = round(min(0.55, 0.34 * fit.width), 3)

    def place(name, style, length, height, color):
        z, y, pitch, length = fit.bonnet_place(length)
        mesh = {"generator": "hood_scoop", "length": r4(length), "width": width, "height": height, "style": style,
                "color": color, "intake_color": INTAKE}
        return obj(name, vec(0, y, z), [renderer(mesh)], rotation=vec(pitch, 0, 0) if pitch else None)

    own = car.get("hood_scoop")
    parts, painted, names = [], [], []
    if own:
        scoop = {"generator": "hood_scoop", "color": own["color"]}
        if "style" in own:
            scoop["style"] = own["style"]
        parts += [obj("Hood0", vec(0, s.deck, own["z"]), [renderer(scoop)]), obj("Hood1")]
        names += ["STOCK", "NONE"]
    else:
        parts += [obj("Hood0"), place("Hood1", 3, 0.8, 0.05, PAINT_BASE)]
        painted.append("Hood1")
        names += ["NONE", "BULGE"]
    for i, (style, length, height, color, name) in enumerate([
            (0, 0.7, 0.12, PAINT_BASE, "SCOOP"), (1, 0.6, 0.1, PAINT_BASE, "TWIN"), (2, 0.7, 0.08, CARBON, "VENTS"),
            (3, 0.9, 0.07, PAINT_BASE, "POWER DOME"), (4, 0.6, 0.2, "#2A2B2E", "SHAKER")]):
        n = f"Hood{2 + i}"
        parts.append(place(n, style, length, height, color))
        if color == PAINT_BASE:
            painted.append(n)
        names.append(name)
    return parts, painted, names


def roofs(car, fit):
    """Seven roof parts: none, rails, then a cargo box, a light bar, a painted scoop and fin,
    and a white box. An open car carries them across its hoops and on the deck behind."""
    s = fit.s
    parts, painted = [obj("Roof0")], []
    names = ["NONE", "RAILS", "CARGO BOX", "LIGHT BAR", "ROOF SCOOP", "FIN", "ROOF BOX"]
    if fit.open_top:
        deck_len = max(0.2, min(0.45, s.cabin_rear - fit.tail_slope_end - 0.06))
        behind = s.cabin_rear - 0.05 - deck_len * 0.5
        bar_w = round(0.72 * fit.width, 3)
        specs = [
            ("Roof1", 1, bar_w, 0.12, 0.08, CARBON, fit.hoop_z, fit.roof_y),
            ("Roof2", 0, round(0.5 * fit.width, 3), deck_len, 0.16, PAINT_BASE, behind, s.deck),
            ("Roof3", 2, bar_w, 0.12, 0.1, CARBON, fit.hoop_z, fit.roof_y),
            ("Roof4", 3, round(0.5 * fit.width, 3), deck_len, 0.12, PAINT_BASE, behind, s.deck),
            ("Roof5", 4, 0.4, deck_len, 0.2, PAINT_BASE, behind, s.deck),
            ("Roof6", 0, round(0.5 * fit.width, 3), deck_len, 0.2, "#D8DCE2", behind, s.deck),
        ]
    else:
        roof_len = fit.roof_front - fit.roof_rear
        mid = (fit.roof_front + fit.roof_rear) * 0.5
        w = round(0.82 * fit.roof_width, 3)
        box_len = round(0.78 * roof_len, 3)
        specs = [
            ("Roof1", 1, w, round(0.85 * roof_len, 3), 0.06, CARBON, mid, fit.roof_y),
            ("Roof2", 0, w, box_len, 0.22, "#24272C", mid - 0.05 * roof_len, fit.roof_y),
            ("Roof3", 2, w, 0.16, 0.1, CARBON, fit.roof_front - 0.12, fit.roof_y),
            ("Roof4", 3, round(0.8 * fit.roof_width, 3), round(0.5 * roof_len, 3), 0.1, PAINT_BASE, mid, fit.roof_y),
            ("Roof5", 4, 0.4, round(0.6 * roof_len, 3), 0.12, PAINT_BASE, fit.roof_rear + 0.35 * roof_len, fit.roof_y),
            ("Roof6", 0, w, box_len, 0.28, "#D8DCE2", mid - 0.05 * roof_len, fit.roof_y),
        ]
    for name, style, width, length, height, color, z, y in specs:
        mesh = {"generator": "roof_piece", "width": width, "length": r4(length), "height": height, "style": style,
                "color": color}
        parts.append(obj(name, vec(0, y, z), [renderer(mesh)]))
        if color == PAINT_BASE:
            painted.append(name)
    return parts, painted, names


def neon(fit, car):
    """Strips along the body's underside, each side inside the tyres, front and back."""
    s = fit.s
    w = car["wheels"]
    y = s.bottom - 0.012
    side_x = min(fit.width * 0.5 - 0.14, w["x"] - w["width"] * 0.5 - 0.06)
    strips = [("Left", vec(-side_x, y, 0), None, 0.7 * fit.length), ("Right", vec(side_x, y, 0), None, 0.7 * fit.length),
              ("Front", vec(0, y, s.nose - 0.35), vec(0, 90, 0), 0.6 * fit.width),
              ("Rear", vec(0, y, s.tail + 0.35), vec(0, 90, 0), 0.6 * fit.width)]
    return [obj(f"Neon{n}", at, [renderer({"generator": "neon_strip", "length": r4(length), "width": 0.04,
                                           "color": NEON_BASE}, transparent=True, cast_shadows=False)], rotation=turn)
            for n, at, turn, length in strips]


def neon_glow(fit):
    """The light the neon throws on the ground under the car."""
    return obj("NeonGlow", vec(0, 0.015, 0), [renderer(
        {"generator": "plane", "size": vec(fit.width * 0.92, fit.length * 0.86), "color": NEON_GLOW_BASE},
        transparent=True, cast_shadows=False)])


def wheel_kit(car):
    """The seven wheel models the visible wheels take their mesh from; hidden, at the origin."""
    w = car["wheels"]
    looks = [(w["rim_style"], w["rim_color"], None)] + [(style, rim, tyre) for _, style, rim, tyre in WHEELS]
    kit = []
    for i, (style, rim, tyre) in enumerate(looks):
        mesh = {"generator": "wheel", "radius": w["radius"], "width": w["width"], "rim_style": style,
                "rim_radius": w["rim_radius"], "color": rim}
        if tyre:
            mesh["tyre_color"] = tyre
        kit.append(obj(f"Wheel{i}", vec(0, w["radius"], 0), [renderer(mesh)]))
    return obj("WheelKit", active=False, children=kit)


def wheel_names():
    return ["STOCK"] + [name for name, _, _, _ in WHEELS]


# ---- the car's parts and its component ----

class Looks:
    """Everything one car carries for the garage's looks."""

    def __init__(self, index, car, s, shell):
        self.index, self.car, self.shell = index, car, shell
        fit = Fit(s)
        self.spoilers, paint_sp, self.spoiler_names = spoilers(car, fit)
        self.hoods, paint_hd, self.hood_names = hoods(car, fit)
        self.roofs, paint_rf, self.roof_names = roofs(car, fit)
        self.neon = neon(fit, car)
        self.glow = neon_glow(fit)
        self.kit = wheel_kit(car)
        self.painted = ([f"Spoilers/{n}" for n in paint_sp] + [f"Hoods/{n}" for n in paint_hd] +
                        [f"Roofs/{n}" for n in paint_rf])

    def shell_parts(self):
        """What goes into the body's shell, beside the body, glass and lamps."""
        return [obj("Spoilers", children=self.spoilers), obj("Hoods", children=self.hoods),
                obj("Roofs", children=self.roofs), obj("Neon", children=self.neon)]

    def root_parts(self):
        """What goes on the car's root: the neon's pool of light and the wheel models."""
        return [self.glow, self.kit]

    def component(self, wheels):
        sh = self.shell
        keys = selection_keys(self.index)
        return {
            "type": "ModificationSelectedSystem",
            "BodyModels": [f"{sh}/Body"] + [f"{sh}/{p}" for p in self.painted],
            "Database0": keys[0],
            "WheelsModels": wheels,
            "WheelsPrefabs": [f"WheelKit/Wheel{i}" for i in range(VARIANTS)],
            "Database1": keys[1],
            "SpoilerModels": [f"{sh}/Spoilers/Spoiler{i}" for i in range(VARIANTS)],
            "Database2": keys[2],
            "NeonModels": [f"{sh}/Neon/{n['name']}" for n in self.neon] + ["NeonGlow"],
            "Database3": keys[3],
            "HoodModels": [f"{sh}/Hoods/Hood{i}" for i in range(VARIANTS)],
            "Database4": keys[4],
            "RoofModels": [f"{sh}/Roofs/Roof{i}" for i in range(VARIANTS)],
            "Database5": keys[5],
            "CamModels": [f"{sh}/Glass"],
            "Database6": keys[6],
            "ChassisModels": [sh],
            "Database7": suspension_keys(self.index),
            "Reset": False,
        }

    def names(self):
        """The variants' names by category, for the garage's buttons (paint, neon and glass show
        swatches and have none)."""
        return {"Wheels": wheel_names(), "Spoiler": self.spoiler_names, "Hood": self.hood_names,
                "Roof": self.roof_names}
