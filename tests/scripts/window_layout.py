"""Where a scene's UI pieces sit in a window, worked out from the scene file the way the game lays
them out: rects in reference units (y down, origin top left), anchors picking a region of the
parent rect, `size` added to it, `anchored_position` placing the pivot; the canvas scaled by its
scale mode (expand, match_height, match_width) from its reference size.

    layout = SceneLayout("content/scenes/City.json")
    x0, y0, x1, y1 = layout.window_rect("/Features/ButtonUI/Gas", 960, 540)

Rotation and scale of a rect's transform are not applied: the controls a test presses are
neither turned nor scaled at rest.
"""
import json


class LayoutError(ValueError):
    pass


def _component(obj, kind):
    for c in obj.get("components", []):
        if c.get("type") == kind:
            return c
    return None


class SceneLayout:
    def __init__(self, path):
        try:
            with open(path, encoding="utf-8") as f:
                self.scene = json.load(f)
        except (OSError, ValueError) as e:
            raise LayoutError(f"{path}: {e}")
        self.path = path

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

    def canvas_scale(self, canvas, width, height):
        ref = canvas.get("reference_size", [1280, 720])
        mode = canvas.get("scale_mode", "expand")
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
