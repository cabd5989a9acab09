"""Where a scene's UI pieces sit in a window, worked out from the scene file the way the game lays
them out: rects in reference units (y down, origin top left), anchors picking a region of the
parent rect, `size` added to it, `anchored_position` placing the pivot; the canvas scaled by its
scale mode (expand, match_height, match_width) from its reference size.

    layout = SceneLayout("content/scenes/City.json")
    x0, y0, x1, y1 = layout.window_rect("/Features/ButtonUI/Gas", 960, 540)

Template instances ({"template": "map/Features", ...}) are expanded from the content folder's
templates/ beside scenes/, the way the game builds them: the template's tree, the instance's own
name and pose, its components merged into the root's (by type), its extra children after the
template's, then its "overrides" by child path.

Rotation and scale of a rect's transform are not applied: the controls a test presses are
neither turned nor scaled at rest.
"""
import copy
import json
import os


class LayoutError(ValueError):
    pass


def _component(obj, kind):
    for c in obj.get("components", []):
        if c.get("type") == kind:
            return c
    return None


def _read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise LayoutError(f"{path}: {e}")


def _merge_components(obj, recipes):
    """Instance components: fields join the root's component of that type, or a new one is added."""
    own = obj.setdefault("components", [])
    for recipe in recipes:
        found = _component(obj, recipe.get("type"))
        if found is None:
            own.append(copy.deepcopy(recipe))
        else:
            found.update(copy.deepcopy(recipe))


def _find_below(obj, child_path):
    for name in child_path.split("/"):
        obj = next((c for c in obj.get("children", []) if c.get("name") == name), None)
        if obj is None:
            return None
    return obj


class TemplateExpander:
    """Expands template instances in a scene's object tree, templates read from templates_dir."""

    POSE = ("tag", "active", "position", "rotation", "scale")

    def __init__(self, templates_dir):
        self.templates_dir = templates_dir
        self.cache = {}

    def template(self, name, chain):
        if name in chain:
            raise LayoutError("template cycle: " + " -> ".join(chain + [name]))
        if name not in self.cache:
            self.cache[name] = _read_json(os.path.join(self.templates_dir, name + ".json"))
        return self.cache[name]

    def expand(self, node, chain=(), template_root=None):
        """The node with every instance in it expanded. template_root names the root of a template file."""
        if "template" not in node:
            out = {k: v for k, v in node.items() if k != "children"}
            if "name" not in out and template_root:
                out["name"] = template_root
            out["children"] = [self.expand(c, chain) for c in node.get("children", [])]
            return out
        name = node["template"]
        out = self.expand(self.template(name, list(chain)), tuple(chain) + (name,), name.rsplit("/", 1)[-1])
        if "name" in node:
            out["name"] = node["name"]
        elif template_root:
            out["name"] = template_root
        for key in self.POSE:
            if key in node:
                out[key] = node[key]
        _merge_components(out, node.get("components", []))
        out["children"] += [self.expand(c, chain) for c in node.get("children", [])]
        for child_path, change in node.get("overrides", {}).items():
            target = _find_below(out, child_path) if child_path else out
            if target is None:
                raise LayoutError(f"{name}: overrides: no object at path \"{child_path}\"")
            for key in self.POSE:
                if key in change:
                    target[key] = change[key]
            _merge_components(target, change.get("components", []))
        return out


def load_scene(path):
    """A scene file's objects with its template instances expanded: {"objects": [...]}."""
    scene = _read_json(path)
    templates = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(path))), "templates")
    expander = TemplateExpander(templates)
    return {"objects": [expander.expand(o) for o in scene.get("objects", [])]}


def objects_from_dump(dumped):
    """An object of the console's `dump` ({"components": [{"type", "fields"}]}) in the scene files' form."""
    return {
        "name": dumped["name"],
        "components": [dict(c.get("fields", {}), type=c["type"]) for c in dumped.get("components", [])],
        "children": [objects_from_dump(c) for c in dumped.get("children", [])],
    }


class SceneLayout:
    def __init__(self, path):
        self.scene = load_scene(path)
        self.path = path

    @classmethod
    def from_objects(cls, objects, label):
        """The layout of root objects already in the scene files' form (e.g. from objects_from_dump)."""
        layout = cls.__new__(cls)
        layout.scene = {"objects": objects}
        layout.path = label
        return layout

    def _chain(self, object_path):
        """The objects from the scene root down to object_path ("/Features/ButtonUI/Gas")."""
        names = [n for n in object_path.split("/") if n]
        chain, level = [], self.scene.get("objects", [])
        for name in names:
            found = next((o for o in level if o.get("name") == name), None)
            if found is None:
                raise LayoutError(f"{self.path}: no object {object_path} (missing \"{name}\")")
            chain.append(found)
            level = found.get("children", [])
        return chain

    SCALE_MODES = ("expand", "match_height", "match_width")  # a dump gives the mode's index

    def canvas_scale(self, canvas, width, height):
        ref = canvas.get("reference_size", [1280, 720])
        mode = canvas.get("scale_mode", "expand")
        if isinstance(mode, int):
            mode = self.SCALE_MODES[mode]
        if mode == "match_height":
            return height / ref[1]
        if mode == "match_width":
            return width / ref[0]
        return min(width / ref[0], height / ref[1])

    def window_rect(self, object_path, width, height):
        """(x0, y0, x1, y1) in window pixels of the object's rect in a width x height window."""
        chain = self._chain(object_path)
        start = next((i for i, o in enumerate(chain) if _component(o, "Canvas")), None)
        if start is None:
            raise LayoutError(f"{self.path}: {object_path} is under no canvas")
        scale = self.canvas_scale(_component(chain[start], "Canvas"), width, height)
        left, top = 0.0, 0.0
        size = (width / scale, height / scale)  # the canvas, in reference units
        for obj in chain[start + 1:]:
            r = _component(obj, "UiRect")
            if r is None:
                raise LayoutError(f"{self.path}: {obj.get('name')} on the way to {object_path} has no UiRect")
            amin, amax = r.get("anchor_min", [0.5, 0.5]), r.get("anchor_max", [0.5, 0.5])
            pivot, pos = r.get("pivot", [0.5, 0.5]), r.get("anchored_position", [0, 0])
            extra = r.get("size", [100, 100])
            rmin = (amin[0] * size[0], amin[1] * size[1])
            rmax = (amax[0] * size[0], amax[1] * size[1])
            extent = (rmax[0] - rmin[0] + extra[0], rmax[1] - rmin[1] + extra[1])
            anchor = (rmin[0] + (rmax[0] - rmin[0]) * pivot[0], rmin[1] + (rmax[1] - rmin[1]) * pivot[1])
            left += anchor[0] + pos[0] - pivot[0] * extent[0]
            top += anchor[1] + pos[1] - pivot[1] * extent[1]
            size = extent
        return (left * scale, top * scale, (left + size[0]) * scale, (top + size[1]) * scale)

    def window_center(self, object_path, width, height):
        x0, y0, x1, y1 = self.window_rect(object_path, width, height)
        return ((x0 + x1) / 2, (y0 + y1) / 2)
