#!/bin/bash
# The touch controls read on white snow: on Mountain every plate the thumbs use, laid over the snow,
# stands out from it and keeps its white icon legible; City and Harbour keep the template's pale
# plates. Colours are read from the running game. Usage: snow_controls.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "snow_controls: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; exit 1; }
plates="ButtonUI/Left ButtonUI/Gas ButtonUI/Reverse SteeringUI/SteeringWheel SteeringUI/Gas AutomaticUI/Auto AccelerometerUI/TiltHint Handbrake Brake"
{
    for map in Mountain City Harbour; do
        echo "load $map"
        echo "frames 2"
        for p in $plates; do echo "get /Features/$p Image.color"; done
    done
} >"$tmp/script.txt"
"$driftline" --headless --offline --content "$src/content" --data-dir "$tmp/data" --scene Bos \
    --script "$tmp/script.txt" >"$tmp/out.txt" 2>&1 || fail "the run failed"
[ "$(grep -vc '^{' "$tmp/out.txt")" -eq 0 ] || fail "the run printed an error line"
python3 - "$tmp/out.txt" "$src" $plates <<'PY' || fail "see above"
import json
import sys

out, src, plates = sys.argv[1], sys.argv[2], sys.argv[3:]
values = [json.loads(line)["value"] for line in open(out) if '"value"' in line]
if len(values) != 3 * len(plates):
    sys.exit(f"snow_controls: {len(values)} colours read, {3 * len(plates)} asked for")


def color(v):
    return [v["r"], v["g"], v["b"], v["a"]] if isinstance(v, dict) else list(v)


def luminance(rgb):
    lin = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


SNOW = [0.93, 0.95, 0.98]  # the snowy map's ground as the snow cover paints it
template = json.load(open(f"{src}/content/templates/map/TouchControls.json"))


def authored(path):
    node = template
    for name in path.split("/"):
        node = next(c for c in node["children"] if c["name"] == name)
    return next(c for c in node["components"] if c["type"] == "Image")["color"]


faults = []
for k, path in enumerate(plates):
    r, g, b, a = color(values[k])
    over = [c * a + s * (1 - a) for c, s in zip((r, g, b), SNOW)]
    if contrast(over, SNOW) < 2.2:
        faults.append(f"Mountain {path}: the plate fades into the snow (contrast {contrast(over, SNOW):.2f})")
    if contrast(over, [1, 1, 1]) < 2.2:
        faults.append(f"Mountain {path}: a white icon on it does not read (contrast {contrast(over, [1, 1, 1]):.2f})")
    for m, name in ((1, "City"), (2, "Harbour")):
        other = [round(c, 3) for c in color(values[m * len(plates) + k])]
        if other != [round(c, 3) for c in authored(path)]:
            faults.append(f"{name} {path}: {other} is not the template's {authored(path)}")
if faults:
    sys.exit("snow_controls: " + "\nsnow_controls: ".join(faults))
PY
echo "snow_controls: ok"
