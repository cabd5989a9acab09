#!/usr/bin/env python3
"""Writes content/scenes/Garage.json: the showroom (a lit room round a turning plinth), the menu
camera, the twelve cars of the carousel and the garage's interface: money, the car's name as the
header, next and previous, the buy dialog, lock overlays, the tuning page, the level list and
the settings screen. Run it after changing the cars, their prices or the layout; a test checks
the committed scene is what it writes.

    python3 scripts/garage/garage.py [--output PATH]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts", "maps"))
sys.path.insert(0, os.path.join(ROOT, "scripts", "cars"))
from scene_parts import Writer, mesh, num, obj, renderer, vec  # noqa: E402
import cars as car_designs  # noqa: E402  the cars' parts, for the names of their looks
import mods  # noqa: E402  the looks' keys

# The carousel, by car number: name (the header), what it is, drive layout, price in dollars.
CARS = [
    ("Pica", "SMALL HATCHBACK", "FWD", 0),
    ("Ronda", "SALOON", "RWD", 0),
    ("Kestrel", "COUPE", "RWD", 0),
    ("Brisa", "HOT HATCH", "FWD", 4500),
    ("Solano", "SPORTS SALOON", "RWD", 9000),
    ("Mule", "PICKUP TRUCK", "RWD", 15000),
    ("Thunderhead", "MUSCLE CAR", "RWD", 28000),
    ("Corvo", "DRIFT COUPE", "RWD", 45000),
    ("Strale", "SPORTS CAR", "RWD", 70000),
    ("Falcata", "ROADSTER", "RWD", 110000),
    ("Tempesta", "MID-ENGINE SUPER CAR", "RWD", 170000),
    ("Zenith", "HYPER CAR", "RWD", 250000),
]

# The levels, one per map scene, in level order: scene name, title, what the player does there.
LEVELS = [
    ("City", "CITY", "A town round the drift lot, country roads with bends and a ring road 1.8 km "
                     "across to drive flat out. Slide the car to earn money; a quarter of every "
                     "drift's points is paid out."),
    ("Harbour", "HARBOUR", "A container port in the rain: a 1.2 km straight along the quay under the "
                           "cranes, tight corners between the container stacks, a truck yard with ramps "
                           "and puddles on every street."),
    ("Mountain", "MOUNTAIN", "A snowy pass: four hairpins up from a village of chalets through the pines "
                             "to a frozen lake at the top, where the ice lets the car slide."),
]
# The picture on each level's card: the colour of its ground.
PICTURES = {"City": "#3E7FC8", "Harbour": "#4A5C6A", "Mountain": "#C9D6E2"}
# What a locked level's card says: which map's missions open it.
UNLOCKED_BY = {"Harbour": "FINISH CITY'S MISSIONS", "Mountain": "FINISH HARBOUR'S MISSIONS"}

# Whether the scene loader's class-wide GameLoading is there for the map buttons to call.
LOADER = True

# Where the cars stand: the top of the turntable, the point the camera looks at above it.
TURNTABLE_TOP = 0.26
FOCUS_HEIGHT = 0.62

# Colours of the interface.
PLATE = "#0D1220C8"
PLATE_SOLID = "#111726F2"
PLATE_OPAQUE = "#111726"
ACCENT = "#FF9E28"
MONEY = "#8EF0A4"
GREEN = "#2FB86A"
RED = "#D8463C"
WHITE = "#FFFFFF"
MUTED = "#C9D2E0"
OUTLINE = [0.03, 0.04, 0.08, 0.85]


def thousands(price):
    return "${:,}".format(price)


# ---- interface pieces ----

def rect(pos, size, anchor=(0, 0), pivot=None):
    """A rect anchored at `anchor` of its parent (0,0 top left .. 1,1 bottom right), its pivot
    at the same point unless given."""
    pivot = anchor if pivot is None else pivot
    return {"type": "UiRect", "anchor_min": vec(*anchor), "anchor_max": vec(*anchor), "pivot": vec(*pivot),
            "anchored_position": vec(*pos), "size": vec(*size)}


def stretch():
    return {"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0, 0],
            "anchored_position": [0, 0], "size": [0, 0]}


def image(color, shape="rounded_rectangle", radius=16, raycast=False, **extra):
    c = {"type": "Image", "color": color, "shape": shape, "raycast_target": raycast}
    if shape == "rounded_rectangle":
        c["corner_radius"] = num(radius)
    c.update(extra)
    return c


def text(words, size, color=WHITE, align="center", bold=True, wrap=False):
    c = {"type": "Text", "text": words, "font_size": num(size), "color": color, "bold": bold,
         "alignment": align, "raycast_target": False, "outline": True, "outline_color": OUTLINE,
         "outline_width": 1.6}
    if wrap:
        c["wrap"] = True
    return c


def call(target, operation, argument=None):
    b = {"operation": operation}
    if target is not None:
        b = {"target": target, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def show(target, on):
    return call(target, "GameObject.set_active", on)


def label(name, words, pos, size, font, anchor=(0, 0), **kw):
    return obj(name, components=[rect(pos, size, anchor), text(words, font, **kw)])


def button(name, words, pos, size, color, on_click, anchor=(0, 0), font=24, key=None, radius=18, children=()):
    b = {"type": "Button", "pressed_tint": [0.75, 0.75, 0.75, 1], "on_click": on_click}
    if key:
        b["key"] = key
    kids = [obj("Label", components=[stretch(), text(words, font)])] if words else []
    return obj(name, components=[rect(pos, size, anchor), image(color, radius=radius, raycast=True), b],
               children=kids + list(children))


def arrow(name, shape, pos, anchor, on_click, key):
    """A big round carousel arrow."""
    return obj(name, components=[rect(pos, (96, 96), anchor), image("#0D1220B0", shape="circle", raycast=True),
                                 {"type": "Button", "key": key, "pressed_tint": [1.5, 1.2, 0.6, 1], "on_click": on_click}],
               children=[obj("Arrow", components=[rect((0, 0), (40, 40), (0.5, 0.5)),
                                                  image(WHITE, shape=shape)])])


# ---- the showroom ----

def box(name, pos, size, color, emissive=None, shadows=True, rotation=None):
    c = renderer(mesh("box", size=list(size), bevel=0.02 if min(size) > 0.1 else 0, color=color))
    if emissive:
        c["emissive"] = emissive
    if not shadows:
        c["cast_shadows"] = False
    return obj(name, pos, rotation, components=[c])


def disc(name, pos, radius, height, color, emissive=None, static=True):
    c = renderer(mesh("cylinder", radius=radius, height=height, segments=64, color=color), static=static)
    if emissive:
        c["emissive"] = emissive
    return obj(name, pos, components=[c])


def showroom():
    room = 13.0
    wall_h = 7.0
    floor = "#2B303B"
    wall = "#5D6678"
    strip = "#FFE7C2"
    parts = [
        box("Floor", (0, -0.05, 0), (2 * room, 0.1, 2 * room), floor),
        disc("FloorInlay", (0, 0.005, 0), 5.2, 0.01, "#39404E"),
        disc("PlinthGlow", (0, 0.03, 0), 3.45, 0.06, "#2A8AA6", emissive="#0E4A5C"),
        disc("PlinthBase", (0, 0.08, 0), 3.35, 0.1, "#22262F"),
    ]
    for side, (pos, size) in {
        "North": ((0, wall_h / 2, -room), (2 * room, wall_h, 0.3)),
        "South": ((0, wall_h / 2, room), (2 * room, wall_h, 0.3)),
        "West": ((-room, wall_h / 2, 0), (0.3, wall_h, 2 * room)),
        "East": ((room, wall_h / 2, 0), (0.3, wall_h, 2 * room)),
    }.items():
        parts.append(box("Wall" + side, pos, size, wall))
        # A skirting board and two light strips along every wall, just in front of it.
        inward = (-pos[0] / room * 0.2, 0, -pos[2] / room * 0.2)
        along = (size[0], size[2]) if size[0] > size[2] else (size[0], size[2])
        for i, (height, thick, colour, glow) in enumerate([(0.15, 0.3, "#1B1F27", None),
                                                           (2.6, 0.08, strip, "#C8A878"),
                                                           (5.4, 0.08, "#4FE6FF", "#2E8CA8")]):
            sx = along[0] if size[0] > size[2] else 0.1
            sz = along[1] if size[2] > size[0] else 0.1
            parts.append(box("Wall%sStrip%d" % (side, i), (pos[0] + inward[0], height, pos[2] + inward[2]),
                             (sx, thick, sz), colour, emissive=glow, shadows=False))
    # Lamp panels hang over the plinth; they light nothing, they only glow.
    for i, (x, z) in enumerate([(-3, -3), (3, -3), (-3, 3), (3, 3)]):
        parts.append(box("Lamp%d" % i, (x, 6.2, z), (2.4, 0.08, 0.5), "#FFF3DD", emissive="#FFE9C0", shadows=False))
    # Display stands along the back walls, the garage's own furniture.
    for i, (x, z, yaw) in enumerate([(-9, -11.5, 0), (-3, -11.5, 0), (-11.5, -6, 90), (-11.5, 2, 90)]):
        parts.append(box("Stand%d" % i, (x, 0.45, z), (3.2, 0.9, 1.0), "#3A4252", rotation=(0, yaw, 0)))
        parts.append(box("StandTop%d" % i, (x, 0.92, z), (3.3, 0.04, 1.1), ACCENT, emissive="#6A3A08",
                         shadows=False, rotation=(0, yaw, 0)))
    return parts


def carousel():
    cars = []
    for i, (name, _, _, _) in enumerate(CARS):
        stance = tuning_path(name) + "/Stance"
        cars.append({"template": "cars/Car%dShowroom" % i, "name": name, "overrides": {"": {"components": [
            {"type": "ModificationSelectedSystem", "Sliders": [stance + "/Height/Track", stance + "/Tilt/Track"]}]}}})
    turntable = obj("Turntable", components=[{"type": "Spinner", "axis": [0, 1, 0], "degrees_per_second": 9}],
                    children=[disc("Plinth", (0, 0.2, 0), 3.1, 0.12, "#7E8696", static=False),
                              obj("Cars", (0, TURNTABLE_TOP, 0), children=cars)])
    return turntable


# ---- the interface ----

def top_bar():
    """Money (top left, its plate taps the hidden cheat), the car's name and what it is (top
    centre), the settings button (top right)."""
    money = obj("MoneyPlate", components=[rect((20, 16), (250, 72)), image(PLATE, raycast=True),
                                          {"type": "Button", "pressed_tint": [1, 1, 1, 1],
                                           "on_click": [call("/Menu", "MainMenu.GameCheatsing")]}],
                children=[label("Caption", "MONEY", (16, 8), (200, 18), 13, color=MUTED, align="left"),
                          label("Money", "0$", (14, 26), (226, 40), 34, color=MONEY, align="left")])
    header = obj("Title", components=[rect((0, 14), (620, 100), (0.5, 0)), image(PLATE, radius=20)],
                 children=[label("Header", "", (0, 8), (600, 52), 44, anchor=(0.5, 0))])
    settings = button("SettingsButton", "SETTINGS", (-20, 16), (190, 56), "#0D1220C8",
                      [show("/Canvas/Settings", True)], anchor=(1, 0), font=20, key="Escape")
    return [money, header, settings]


def tabs():
    names = ["/Canvas/Cars", "/Canvas/Tuning", "/Canvas/Levels", "/Canvas/Settings"]

    def only(n):
        # Every car's tuning shows with the tuning panel; only the selected car's is on screen.
        return [show(p, i == n) for i, p in enumerate(names)] + [show(tuning_path(name), n == 1) for name, _, _, _ in CARS]
    out = []
    for i, words in enumerate(["CARS", "TUNING", "LEVELS"]):
        out.append(button("Tab" + words.title(), words, (20, 104 + 60 * i), (170, 50), "#1B2234E0", only(i), font=19))
    return obj("Tabs", components=[stretch()], children=out)


def buy_page(i, name, price):
    """What shows under car i: its lock overlay while it is not owned (padlock, price, buy button),
    an opaque bar that covers the drive button, so a car is bought before it is driven; and its
    buy dialog."""
    me = "/Canvas/Cars/Buying/%s" % name
    lock = obj("Lock", components=[rect((-20, -20), (700, 104), (1, 1)), image(PLATE_OPAQUE, radius=22, raycast=True)],
               children=[obj("Padlock", components=[rect((18, 0), (72, 72), (0, 0.5)),
                                                    image("#262D3D", shape="circle", padlock=True,
                                                          padlock_color=ACCENT)]),
                         label("Caption", "LOCKED  ·  PRICE", (106, 16), (300, 20), 14, color=MUTED, align="left"),
                         obj("Price", components=[rect((104, 38), (300, 50)),
                                                  text(thousands(price), 40, color=MONEY, align="left"),
                                                  {"type": "PriceTag", "Price": price, "Label": me + "/Lock/Price"}]),
                         button("Buy", "BUY", (-16, 0), (220, 72), GREEN,
                                [call("/Menu", "CaringLockedSystem.QueryChoice", i), show(me + "/Dialog", True)],
                                anchor=(1, 0.5), font=30)])
    dialog = obj("Dialog", active=False, components=[stretch(), image("#05070CB0", shape="rectangle", raycast=True)],
                 children=[obj("Box", components=[rect((0, 0), (560, 300), (0.5, 0.5)), image(PLATE_SOLID, radius=26, raycast=True)],
                               children=[label("Question", "BUY THE %s?" % name.upper(), (0, 30), (520, 44), 32, anchor=(0.5, 0)),
                                         obj("Price", components=[rect((0, 90), (520, 64), (0.5, 0)),
                                                                  text(thousands(price), 52, color=MONEY),
                                                                  {"type": "PriceTag", "Price": price,
                                                                   "Label": me + "/Dialog/Box/Price"}]),
                                         button("Confirm", "BUY", (40, -30), (220, 72), GREEN,
                                                [call("/Menu", "CaringLockedSystem.Purchased"), show(me + "/Dialog", False)],
                                                anchor=(0, 1), font=28, key="Return"),
                                         button("Cancel", "CANCEL", (-40, -30), (220, 72), "#4A5366",
                                                [call("/Menu", "CaringLockedSystem.NotPurchased"), show(me + "/Dialog", False)],
                                                anchor=(1, 1), font=24, key="Backspace")])])
    return obj(name, active=False, components=[stretch()], children=[lock, dialog])


def cars_panel():
    pages = [buy_page(i, name, price) for i, (name, _, _, price) in enumerate(CARS)]
    return obj("Cars", components=[stretch()], children=[
        arrow("Previous", "arrow_left", (40, 40), (0, 0.5), [call("/Menu", "MainMenu.Changening", False)], "Left"),
        arrow("Next", "arrow_right", (-40, 40), (1, 0.5), [call("/Menu", "MainMenu.Changening", True)], "Right"),
        button("Front", "FRONT", (20, -28), (120, 52), "#1B2234E0", [call("/Menu", "MainMenu.CaringTranslate", False)],
               anchor=(0, 1), font=18),
        button("Rear", "REAR", (150, -28), (120, 52), "#1B2234E0", [call("/Menu", "MainMenu.CaringTranslate", True)],
               anchor=(0, 1), font=18),
        button("Drive", "DRIVE  ›", (-36, -36), (220, 72), ACCENT,
               [show("/Canvas/Cars", False), show("/Canvas/Levels", True)], anchor=(1, 1), font=28),
        obj("Buying", components=[stretch()], children=pages),
    ])


def tuning_panel():
    """What every car's tuning shares: a heading over the pages."""
    return obj("Tuning", active=False, components=[stretch()], children=[
        obj("Heading", components=[rect((210, 100), (300, 34)), image(PLATE, radius=12)],
            children=[label("Label", "TUNE YOUR CAR", (14, 3), (280, 28), 20, color=ACCENT, align="left")])])


# ---- the looks of one car: seven tabs, seven pages of seven variants, buying, height and tilt ----

CATEGORY_TITLES = ["PAINT", "WHEELS", "SPOILER", "NEON", "HOOD", "ROOF", "GLASS"]
# The operations of each category: the tab (Features), then save-and-select and preview
# (ModificationSelectedSystem).
CATEGORY_OPS = [("PaintsUI", "Coloring", "Coloring"), ("WheelsUI", "Wheelsing", "Wheeling"),
                ("SpoilersUI", "Spoilering", "Spoilering"), ("NeonsUI", "Neoning", "Neoning"),
                ("HoodsUI", "Hooding", "Hooding"), ("RoofsUI", "Roofing", "Roofing"), ("GlassUI", "Caming", "Caming")]
# Prices of the five sold variants (2..6) of each category, in dollars.
MOD_PRICES = [
    [150, 300, 450, 700, 1000],    # paint
    [400, 650, 900, 1300, 1800],   # wheels
    [300, 550, 800, 1200, 1700],   # spoiler
    [250, 400, 600, 850, 1200],    # neon
    [200, 350, 550, 800, 1100],    # hood
    [150, 300, 500, 700, 950],     # roof
    [100, 200, 300, 450, 650],     # glass
]
# The palette the game applies (src/garage/ModificationPalette.cpp), for the swatches: name and
# colour of each variant of paint, neon and glass.
AMBER, GREY = (0.4577079, 0.2922214, 0), (0.5073529, 0.5073529, 0.5073529)
DARKS = [("DARK BLUE", (0, 0, 0.2270291)), ("DARK RED", (0.2636397, 0, 0)), ("DARK GREEN", (0, 0.1794233, 0)),
         ("PURPLE", (0.2233615, 0, 0.1574556)), ("BLACK", (0, 0, 0))]
PALETTE = {
    0: [("AMBER", AMBER)] + DARKS + [("GREY", GREY)],
    3: [("OFF", None)] + DARKS + [("AMBER", AMBER)],
    6: [("GREY", GREY)] + DARKS + [("AMBER", AMBER)],
}
# The swatch shows the colour as the car wears it: the body, neon and glass bases brighten it.
SWATCH_GAIN = {0: 1.5, 3: 2.6, 6: 1.4}

VARIANT_W, VARIANT_H, VARIANT_GAP = 124, 128, 8
PAGE_W = 7 * VARIANT_W + 6 * VARIANT_GAP + 24
PAGE_H = VARIANT_H + 24
# The page stands over the bottom banner's strip and right of the column of tabs.
PAGE_X, PAGE_BOTTOM = 210, 66
TAB_Y, TAB_H, TAB_GAP = 296, 40, 6


def hex_colour(rgb, gain):
    return "#" + "".join("%02X" % max(0, min(255, round(255 * min(1.0, c * gain)))) for c in rgb)


def tuning_path(name):
    return "/Canvas/Features/%s/Tuning" % name


def variant_names(i):
    car = car_designs.CARS[i]
    names = mods.Looks(i, car, car_designs.Shape(car["body"]), car_designs.SHELL).names()
    out = {}
    for k in range(7):
        if k in PALETTE:
            out[k] = [n for n, _ in PALETTE[k]]
        else:
            out[k] = names[mods.CATEGORIES[k]]
    return out


def variant_face(k, v, words):
    """What a variant button shows: a swatch and its name for a colour, the name for a part."""
    kids = []
    if k in PALETTE:
        rgb = PALETTE[k][v][1]
        if rgb is None:
            kids.append(obj("Swatch", components=[rect((0, 14), (84, 52), (0.5, 0)), image("#2A3040", radius=12)],
                            children=[obj("Slash", components=[rect((0, 0), (64, 6), (0.5, 0.5)),
                                                               image("#7E8696", shape="rectangle")])]))
        else:
            swatch = hex_colour(rgb, SWATCH_GAIN[k]) + ("B0" if k == 6 else "")
            kids.append(obj("Swatch", components=[rect((0, 14), (84, 52), (0.5, 0)), image(swatch, radius=12)]))
        kids.append(label("Name", words, (0, 72), (VARIANT_W - 8, 22), 15, anchor=(0.5, 0)))
    else:
        kids.append(label("Name", words, (0, 22), (VARIANT_W - 12, 52), 18, anchor=(0.5, 0), wrap=True))
    if v < 2:
        kids.append(label("Free", "FREE", (0, -8), (VARIANT_W - 8, 20), 14, anchor=(0.5, 1), color=MONEY))
    return kids


def variant_button(i, name, k, v, words):
    car = "/Turntable/Cars/%s" % name
    me = tuning_path(name)
    page = "%s/Pages/%s" % (me, CATEGORY_TITLES[k].title())
    _, save, preview = CATEGORY_OPS[k]
    x = 12 + v * (VARIANT_W + VARIANT_GAP)
    children = variant_face(k, v, words)
    if v >= 2:
        # Not owned yet: the lock lies over the whole button, so a tap tries the variant on and
        # asks to buy it instead of saving it; the face shows through.
        offer = v - 2
        price = MOD_PRICES[k][offer]
        dialog = "%s/Dialogs/%s" % (me, CATEGORY_TITLES[k].title())
        on_lock = [call(car, "ModificationSelectedSystem.Locked" + preview, v),
                   call(me, "ModificationLockedSystem.QueryControl", k + 1),
                   call(me, "ModificationLockedSystem.QueryChoice", offer),
                   show(dialog, True)] + [show("%s/Box/Offer%d" % (dialog, c), c == offer) for c in range(5)]
        lock_path = "%s/Variant%d/Lock" % (page, v)
        children.append(obj("Lock", components=[stretch(), image("#0A0E18A8", radius=16, raycast=True),
                                                {"type": "Button", "pressed_tint": [1.3, 1.3, 1.3, 1], "on_click": on_lock}],
                            children=[obj("Padlock", components=[rect((-6, 6), (30, 30), (1, 0)),
                                                                 image("#262D3D", shape="circle", padlock=True,
                                                                       padlock_color=ACCENT)]),
                                      obj("Price", components=[rect((0, -6), (VARIANT_W - 8, 26), (0.5, 1)),
                                                               text(thousands(price), 21, color=MONEY),
                                                               {"type": "PriceTag", "Price": price,
                                                                "Label": lock_path + "/Price"}])]))
    return obj("Variant%d" % v, components=[rect((x, 12), (VARIANT_W, VARIANT_H)), image("#1B2234F0", radius=16, raycast=True),
                                            {"type": "Button", "pressed_tint": [0.75, 0.75, 0.75, 1],
                                             "on_click": [call(car, "ModificationSelectedSystem.SaveDatabase" + save, v)]}],
               children=children)


def buy_dialog(name, k, words):
    me = tuning_path(name)
    dialog = "%s/Dialogs/%s" % (me, CATEGORY_TITLES[k].title())
    offers = []
    for c in range(5):
        price = MOD_PRICES[k][c]
        what = words[c + 2]
        question = ("BUY %s %s?" % (what, CATEGORY_TITLES[k])) if k in PALETTE else "BUY THE %s?" % what
        offers.append(obj("Offer%d" % c, active=False,
                          components=[rect((0, 18), (560, 40), (0.5, 0)), text(question, 28)], children=[
            obj("Price", components=[rect((0, 42), (560, 52), (0.5, 0)), text(thousands(price), 42, color=MONEY),
                                     {"type": "PriceTag", "Price": price, "Label": "%s/Box/Offer%d/Price" % (dialog, c)}])]))
    return obj(CATEGORY_TITLES[k].title(), active=False, components=[stretch(), image("#05070C70", shape="rectangle", raycast=True)],
               # Over the page, so the car wearing the variant stays in view above it.
               children=[obj("Box", components=[rect((0, -PAGE_BOTTOM), (600, 210), (0.5, 1)),
                                                image(PLATE_SOLID, radius=26, raycast=True)],
                             children=offers + [
                                 button("Confirm", "BUY", (50, -20), (220, 64), GREEN,
                                        [call(me, "ModificationLockedSystem.PurchaseSelected"), show(dialog, False)],
                                        anchor=(0, 1), font=28, key="Return"),
                                 button("Cancel", "CANCEL", (-50, -20), (220, 64), "#4A5366",
                                        [call(me, "ModificationLockedSystem.NotPurchaseSelected"), show(dialog, False)],
                                        anchor=(1, 1), font=24, key="Backspace")])])


def slider(path, words, position, low, high, value):
    name = path.rsplit("/", 1)[1]
    track = obj("Track", components=[rect((0, 34), (200, 16)), image("#FFFFFF26", radius=8, raycast=True),
                                     {"type": "Slider", "value": value, "min_value": low, "max_value": high,
                                      "whole_numbers": False, "fill_rect": path + "/Track/Fill",
                                      "handle_rect": path + "/Track/Handle"}],
                children=[obj("Fill", components=[{"type": "UiRect", "anchor_min": [0, 0], "anchor_max": [0.5, 1],
                                                   "pivot": [0, 0], "anchored_position": [0, 0], "size": [0, 0]},
                                                  image(ACCENT, radius=8)]),
                          obj("Handle", components=[rect((0, 0), (28, 28), (0.5, 0.5)), image(WHITE, shape="circle")])])
    return obj(name, components=[rect(position, (200, 60))],
               children=[label("Label", words, (0, 0), (200, 26), 17, align="left"), track])


def stance_panel(me):
    """Height and tilt of the body; the car follows the sliders one frame later."""
    return obj("Stance", components=[rect((-20, 130), (240, 196), (1, 0)), image(PLATE, radius=18)],
               children=[label("Title", "STANCE", (20, 12), (200, 24), 18, color=ACCENT, align="left"),
                         slider(me + "/Stance/Height", "HEIGHT", (20, 44), -0.15, 0.1, 0),
                         slider(me + "/Stance/Tilt", "TILT", (20, 112), -6, 6, 0),
                         label("Hint", "J  TRIES A RANDOM LOOK", (20, 170), (200, 18), 12, color=MUTED, align="left",
                               bold=False)])


def car_tuning(i, name):
    """Car i's tuning: the seven tabs along the bottom, the open page above them, the buy dialog
    of each page, the stance sliders; its Features switches the pages and its
    ModificationLockedSystem sells the car's looks."""
    me = tuning_path(name)
    names = variant_names(i)
    pages = []
    for k, title in enumerate(CATEGORY_TITLES):
        buttons = [variant_button(i, name, k, v, names[k][v]) for v in range(7)]
        pages.append(obj(title.title(), active=False,
                         components=[rect((PAGE_X, -PAGE_BOTTOM), (PAGE_W, PAGE_H), (0, 1)), image(PLATE_SOLID, radius=20)],
                         children=[obj("Caption", components=[rect((0, -36), (PAGE_W, 30), (0.5, 0)), image(PLATE, radius=10)],
                                       children=[label("Label", title + "  ·  TAP TO FIT, BUY TO KEEP", (14, 3), (PAGE_W - 28, 24),
                                                       16, color=ACCENT, align="left")])] + buttons))
    tabs_row = []
    for k, title in enumerate(CATEGORY_TITLES):
        tabs_row.append(button("Tab" + title.title(), title, (20, TAB_Y + k * (TAB_H + TAB_GAP)), (170, TAB_H),
                               "#2A3552F0", [call(me, "Features." + CATEGORY_OPS[k][0])], font=16, radius=14))
    page_paths = ["%s/Pages/%s" % (me, title.title()) for title in CATEGORY_TITLES]
    lockeds = []
    for k, title in enumerate(CATEGORY_TITLES):
        for offer in range(5):
            lockeds.append("%s/Pages/%s/Variant%d/Lock" % (me, title.title(), offer + 2))
    return obj("Tuning", active=False, components=[
        stretch(),
        {"type": "Features", "ModificationPages": page_paths},
        {"type": "ModificationLockedSystem", "Lockeds": lockeds, "Database": mods.item_keys(i),
         "Prices": [p for row in MOD_PRICES for p in row], "Audios": ["/Menu/Bought", "/Menu/Refused"],
         "Modifications": "/Turntable/Cars/%s" % name, "Reset": False},
    ], children=[obj("Pages", components=[stretch()], children=pages),
                 obj("Tabs", components=[stretch()], children=tabs_row), stance_panel(me),
                 # Last, so an open dialog lies over everything else of the tuning.
                 obj("Dialogs", components=[stretch()],
                     children=[buy_dialog(name, k, names[k]) for k in range(len(CATEGORY_TITLES))])])


def car_features():
    """One object per car, shown with the car: what it is, under its name, and its tuning."""
    out = []
    for i, (name, kind, drive, _) in enumerate(CARS):
        out.append(obj(name, active=False, components=[stretch()], children=[
            label("Kind", "%s  ·  %s" % (kind, drive), (0, 76), (600, 30), 18, anchor=(0.5, 0), color=ACCENT),
            car_tuning(i, name)]))
    return obj("Features", components=[stretch()], children=out)


def map_button(level, scene_name):
    """The map button: picks the level and starts its map through the loading screen."""
    picked = [call("/Levels", "Levels.LevelSec", level), call("/Levels", "Levels.Task")]
    if not LOADER:
        return picked
    # Through the level actions, which bring up an ad first when online.
    return picked + [call("/Levels", "LoadedLevel.MapSelectedGameAds", scene_name)]


def level_lock(scene):
    """The overlay over a level's card while the level is locked: it takes the card's clicks."""
    return obj("Lock", components=[stretch(), image("#0B0F18E6", radius=22, raycast=True, padlock=True,
                                                    padlock_color=ACCENT)],
               children=[label("Caption", UNLOCKED_BY[scene], (0, -10), (CARD_W - 16, 40), 14, anchor=(0.5, 1), color=MUTED,
                               wrap=True)])


def car_locked_cover():
    """Stands in for a map button while the car on the turntable is not bought yet; a tap goes
    back to the cars page, where the car's BUY button is."""
    cover = button("CarLocked", None, (0, -24), (300, 76), "#4A5366",
                   [show("/Canvas/Levels", False), show("/Canvas/Cars", True)], anchor=(0.5, 1),
                   children=[obj("Padlock", components=[rect((14, 0), (48, 48), (0, 0.5)),
                                                        image("#262D3D", shape="circle", padlock=True,
                                                              padlock_color=ACCENT)]),
                             label("Label", "BUY THIS CAR FIRST", (30, 0), (240, 40), 20, anchor=(0.5, 0.5))])
    cover["active"] = False
    return cover


# The level cards: all three side by side in the list, so none hides past its edge at 1280 x 720
# (the level's own panel takes the right of the screen).
LIST_W = 600
CARD_W = 180
CARD_GAP = 12


def levels_panel():
    cards, tasks = [], []
    for n, (scene, title, about) in enumerate(LEVELS):
        locks = [level_lock(scene)] if n else []
        cards.append(button("Level" + scene, None, (CARD_GAP + (CARD_W + CARD_GAP) * n, 20), (CARD_W, 200), "#1B2234F0",
                            [call("/Levels", "Levels.LevelSec", n), call("/Levels", "Levels.Task")], radius=22,
                            children=[obj("Picture", components=[rect((0, 14), (CARD_W - 24, 110), (0.5, 0)),
                                                                 image(PICTURES[scene], radius=14)],
                                          children=[obj("Road", components=[rect((0, 0), (CARD_W - 24, 26), (0.5, 0.5)),
                                                                            image("#3A4150", shape="rectangle")]),
                                                    obj("Line", components=[rect((0, 0), (CARD_W - 24, 4), (0.5, 0.5)),
                                                                            image("#F2D04A", shape="rectangle")])]),
                                      label("Title", title, (0, 136), (CARD_W - 8, 40), 26, anchor=(0.5, 0))] + locks))
        tasks.append(obj(scene + "Task", active=False,
                         components=[rect((-20, 120), (440, 420), (1, 0)), image(PLATE_SOLID, radius=22)],
                         children=[label("Title", title, (24, 20), (392, 40), 32, align="left"),
                                   label("Mode", "FREE DRIVE", (24, 62), (392, 24), 16, color=ACCENT, align="left"),
                                   label("About", about, (24, 96), (392, 200), 18, color=MUTED, bold=False,
                                         align="top_left", wrap=True),
                                   button("Play", "DRIVE", (0, -24), (300, 76), ACCENT, map_button(n, scene),
                                          anchor=(0.5, 1), font=30),
                                   car_locked_cover()]))
    heading = obj("Heading", components=[rect((210, 100), (280, 34)), image(PLATE, radius=12)],
                  children=[label("Label", "CHOOSE A LEVEL", (14, 3), (260, 28), 20, color=ACCENT, align="left")])
    scroll = obj("List", components=[rect((210, 136), (LIST_W, 240)), image("#00000000", shape="rectangle", raycast=True),
                                     {"type": "ScrollView", "content": "/Canvas/Levels/List/Content", "vertical": False}],
                 children=[obj("Content", components=[rect((0, 0), (max(LIST_W, CARD_GAP + (CARD_W + CARD_GAP) * len(LEVELS)), 240))],
                               children=cards)])
    return obj("Levels", active=False, components=[stretch()], children=[heading, scroll] + tasks)


def settings_panel():
    """The maps' pause menu, as the garage's settings screen."""
    return {"template": "map/PauseMenu", "name": "Settings", "active": False, "overrides": {
        "Panel/Title": {"components": [{"type": "Text", "text": "SETTINGS"}]},
        "Panel/Subtitle": {"components": [{"type": "Text", "text": "GARAGE"}]},
        "Panel/Resume/Label": {"components": [{"type": "Text", "text": "BACK"}]},
        # The garage has no map to restart or leave.
        "Panel/Restart": {"active": False},
        "Panel/Garage": {"active": False},
    }}


def canvas():
    return obj("Canvas", tag="Canvas", components=[
        {"type": "Canvas", "sort_order": 0, "scale_mode": "match_height", "reference_size": [1280, 720]}],
        children=[cars_panel(), tuning_panel(), levels_panel(), tabs()] + top_bar() + [car_features(), settings_panel()])


def menu():
    cars = ["/Turntable/Cars/%s" % name for name, _, _, _ in CARS]
    return obj("Menu", components=[
        {"type": "MainMenu",
         "Paneling": ["/Canvas/Cars", "/Canvas/Tuning", "/Canvas/Levels", "/Canvas/Settings"],
         "Scrolling": ["/Canvas/Levels/List"],
         "Header": "/Canvas/Title/Header", "Moneying": "/Canvas/MoneyPlate/Money",
         "Database0": "Cashing", "Reset0": False,
         "Cars": cars,
         "Features": ["/Canvas/Features/%s" % name for name, _, _, _ in CARS],
         "Database1": "Playing", "Reset1": False},
        {"type": "CaringLockedSystem",
         "Nexting": ["/Canvas/Cars/Buying/%s" % name for name, _, _, _ in CARS],
         "Lockeds": ["/Canvas/Cars/Buying/%s/Lock" % name for name, _, _, _ in CARS],
         "Database": ["Car%d" % i for i in range(len(CARS))],
         "Prices": [price for _, _, _, price in CARS],
         "Audios": ["/Menu/Bought", "/Menu/Refused"],
         "Reset": False},
        {"type": "GameSettings",
         "Kaydirici": ["/Canvas/Settings/Panel/%s/Track" % n for n in ("Music", "Sound", "ViewDistance")],
         "Isaretleyici": ["/Canvas/Settings/Panel/%s/Choice" % n
                          for n in ("Traffic", "Quality", "Controls", "Resolution", "ColourCorrection")],
         "Kameralar": ["/MenuCamera"], "Muzik": "/Music", "Intelligence": None},
    ], children=[
        obj("Bought", components=[{"type": "AudioSource", "clip": "purchase", "volume": 0.9}]),
        obj("Refused", components=[{"type": "AudioSource", "clip": "refusal", "volume": 0.9}]),
    ])


def levels():
    # City, level 0, is always open, so it has no overlay; later levels list theirs here.
    return obj("Levels", tag="Levels", components=[
        {"type": "Levels", "Tasks": ["/Canvas/Levels/%sTask" % scene for scene, _, _ in LEVELS],
         "Lockeds": [None] + ["/Canvas/Levels/List/Content/Level%s/Lock" % scene for scene, _, _ in LEVELS[1:]],
         "Reset": False},
        {"type": "LoadedLevel"},
        # A car that is not bought yet is not driven: its map buttons give way to a cover.
        {"type": "DriveLock", "Garage": "/Menu",
         "Drives": ["/Canvas/Levels/%sTask/Play" % scene for scene, _, _ in LEVELS],
         "Covers": ["/Canvas/Levels/%sTask/CarLocked" % scene for scene, _, _ in LEVELS]}])


def scene():
    return [
        obj("DefaultSettings", components=[{"type": "DefaultSettings", "Preset": 1}]),
        obj("Sun", rotation=(52, -140, 0), components=[
            {"type": "Light", "color": [1.0, 0.95, 0.86, 1], "intensity": 1.05, "shadows": True, "shadow_strength": 0.55}]),
        obj("Environment", components=[
            {"type": "Environment", "ambient_color": [0.5, 0.53, 0.6, 1], "sky_top_color": [0.16, 0.18, 0.23, 1],
             "sky_horizon_color": [0.3, 0.33, 0.4, 1], "fog": False}]),
        obj("Music", components=[{"type": "AudioSource", "clip": "music", "loop": True, "volume": 0.6,
                                  "play_on_awake": True}]),
        obj("MenuCamera", (AnimScreenX, 0.7, 4), components=[
            {"type": "Camera", "field_of_view": 48, "far_clip": 200, "clear_color": [0.16, 0.18, 0.23, 1]},
            {"type": "AnimScreen", "Cam": "/MenuCamera", "Up": True, "LeftRight": True},
            {"type": "LookPlayer"}]),
        # What the camera looks at: the middle of the car on the turntable.
        obj("CarFocus", (0, FOCUS_HEIGHT, 0), tag="Player"),
        carousel(),
    ] + showroom() + [menu(), levels(), canvas(), {"template": "flow/Admob"}]


AnimScreenX = 4.37286


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=os.path.join(ROOT, "content", "scenes", "Garage.json"))
    args = parser.parse_args()
    for i in range(len(CARS)):
        template = os.path.join(ROOT, "content", "templates", "cars", "Car%dShowroom.json" % i)
        if not os.path.exists(template):
            print("garage.py: warning: %s is missing; the scene will not load without it" % os.path.relpath(template, ROOT),
                  file=sys.stderr)
    Writer().dump(scene(), args.output)


if __name__ == "__main__":
    main()
