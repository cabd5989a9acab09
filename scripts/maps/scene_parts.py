"""Building blocks for generated map scenes: scene objects with the engine's mesh generators and
colliders, flat road pieces, curves made of stacked discs, and a writer that keeps the output
readable and byte-for-byte repeatable.

Heights matter here: every flat surface of a map lies a few millimetres above or below its
neighbours, and the one a wheel or the eye should meet is the highest at that spot."""
import json
import math


def num(v):
    """Rounds to the millimetre and drops a useless ".0", so the output does not depend on how a
    value was reached."""
    v = round(float(v), 3)
    if v == 0:
        return 0
    return int(v) if v == int(v) else v


def vec(*values):
    return [num(v) for v in values]


def obj(name, position=None, rotation=None, tag=None, components=None, children=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None and any(rotation):
        o["rotation"] = vec(*rotation)
    if components:
        o["components"] = components
    if children is not None:
        o["children"] = children
    return o


def group(name, children):
    return obj(name, children=children)


def renderer(mesh, static=True):
    return {"type": "MeshRenderer", "static": static, "mesh": mesh}


def mesh_collider(mesh):
    return {"type": "MeshCollider", "mesh": mesh}


def box_collider(size, center=(0, 0, 0)):
    c = {"type": "BoxCollider"}
    if any(center):
        c["center"] = vec(*center)
    c["size"] = vec(*size)
    return c


def mesh(generator, **params):
    m = {"generator": generator}
    for k, v in params.items():
        m[k] = [num(x) for x in v] if isinstance(v, (list, tuple)) else (num(v) if isinstance(v, float) else v)
    return m


def slab(name, centre, size, top, color, tag=None, collider=True, subdivisions=1):
    """A flat horizontal rectangle (x by z) whose upper face lies at `top`, and its collider. Flat
    ground collides as triangles: Bullet's box against box goes wrong when one box is hundreds
    of times larger than the other (a car over a wide thin box is pushed off the ground)."""
    plane = mesh("plane", size=list(size), subdivisions=subdivisions, color=color) if subdivisions > 1 else \
        mesh("plane", size=list(size), color=color)
    comps = [renderer(plane)]
    if collider:
        comps.append(mesh_collider(plane))
    return obj(name, (centre[0], top, centre[1]), tag=tag, components=comps)


def kerbed_slab(name, centre, size, top, color, tag=None):
    """A raised rectangle with chamfered kerb edges standing on y = 0 (a pavement)."""
    m = mesh("box", size=[size[0], top, size[1]], bevel=0.04, color=color)
    return obj(name, (centre[0], top / 2, centre[1]), tag=tag,
               components=[renderer(m), box_collider((size[0], top, size[1]))])


def disc(name, centre, radius, top, color, tag=None, collider=False, segments=96, thickness=0.05):
    """A flat round slab with its upper face at `top`."""
    m = mesh("cylinder", radius=radius, height=thickness, segments=segments, color=color)
    comps = [renderer(m)]
    if collider:
        comps.append(mesh_collider(m))
    return obj(name, (centre[0], top - thickness / 2, centre[1]), tag=tag, components=comps)


class Writer:
    """Writes a scene with one object a line inside its group, so a diff of the generated file
    reads object by object."""

    def __init__(self):
        self.parts = []

    def dump(self, objects, path):
        lines = ["{", ' "objects": [']
        for i, o in enumerate(objects):
            self._object(lines, o, 2, last=i == len(objects) - 1)
        lines += [" ]", "}"]
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")

    def _object(self, lines, o, depth, last):
        pad = " " * depth
        comma = "" if last else ","
        children = o.get("children")
        if o.get("furniture") or not children:
            flat = {k: v for k, v in o.items() if k != "furniture"}
            if o.get("furniture"):
                text = json.dumps(flat, indent=1).replace("\n", "\n" + pad)
            else:
                text = json.dumps(flat, separators=(", ", ": "))
            lines.append(pad + text + comma)
            return
        head = {k: v for k, v in o.items() if k != "children"}
        inner = json.dumps(head, separators=(", ", ": "))[:-1]
        lines.append(pad + inner + ', "children": [')
        for i, c in enumerate(children):
            self._object(lines, c, depth + 1, last=i == len(children) - 1)
        lines.append(pad + "]}" + comma)


def heading_vector(heading):
    """Unit (x, z) of a heading in degrees about y (0 = +z, 90 = +x)."""
    a = math.radians(heading)
    return math.sin(a), math.cos(a)
