#!/bin/bash
# The weather around the player's car in a real window under Xvfb. Harbour under a heavy rain
# from the interior camera: no streak falls inside the car, so the bonnet and dashboard barely
# change between two frames while the rain over the street does. Mountain: snow lies on the car's
# boot lid (seen from the chase camera) and its bonnet, and not on the dashboard inside.
# Usage: weather_car_window.sh DRIFTLINE SOURCE_DIR   (WEATHER_CAR_SHOTS=DIR keeps the pictures)
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window weather_car_window
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "weather_car_window: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

cat > "$tmp/script.txt" <<SCRIPT
pref set-int Controls 0
pref set-int Playing 2
pref set-int TaskLock 3
load Harbour
frames 30
set /Weather/Rain Precipitation.count 60000
call tag:Features DashboardDisplay.ChangeKameraing
call tag:Features DashboardDisplay.ChangeKameraing
call tag:Features DashboardDisplay.ChangeKameraing
frames 20
expect tag:Features DashboardDisplay.Cameraying == 3
screenshot $tmp/rain_inside.png
frames 2
screenshot $tmp/rain_inside2.png
load Mountain
frames 60
screenshot $tmp/snow_chase.png
call tag:Features DashboardDisplay.ChangeKameraing
call tag:Features DashboardDisplay.ChangeKameraing
call tag:Features DashboardDisplay.ChangeKameraing
frames 20
expect tag:Features DashboardDisplay.Cameraying == 3
screenshot $tmp/snow_inside.png
SCRIPT
DRIFTLINE_GL_CHECK=1 timeout 300 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$tmp/data" \
    --scene Bos --size 1280x720 --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
if grep -q "GL error" "$tmp/err.txt"; then fail "GL errors were reported"; fi
if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error"; fi
for f in rain_inside rain_inside2 snow_chase snow_inside; do [ -s "$tmp/$f.png" ] || fail "no screenshot $f.png was written"; done
if [ -n "${WEATHER_CAR_SHOTS:-}" ]; then mkdir -p "$WEATHER_CAR_SHOTS" && cp "$tmp"/*.png "$WEATHER_CAR_SHOTS/"; fi
python3 - "$tmp" "$src" <<'PY' || fail "the pictures do not show the weather around the car as they should"
import os
import sys

sys.path.insert(0, os.path.join(sys.argv[2], "tests", "scripts"))
import png_tools  # noqa: E402

folder = sys.argv[1]
pic = {n: png_tools.read_png_or_exit(os.path.join(folder, n + ".png"), "weather_car_window")
       for n in ("rain_inside", "rain_inside2", "snow_chase", "snow_inside")}
# Shares of the picture: x0, y0, x1, y1, clear of the interface.
BONNET_IN_RAIN = (0.38, 0.60, 0.75, 0.76)  # the bonnet under the windscreen, and the dash's edge
STREET = (0.0, 0.30, 1.0, 0.50)            # the street ahead and the air over it
BOOT_LID = (0.46, 0.605, 0.54, 0.622)      # the car's boot lid from the chase camera
BONNET_IN_SNOW = (0.60, 0.70, 0.74, 0.76)  # the bonnet beside the hood scoop
DASHBOARD = (0.645, 0.78, 0.74, 0.84)      # the dashboard's top, right of the gauges


def mean_luma(image, box):
    w, h, ch, rows = image
    total, n = 0, 0
    for y in range(int(box[1] * h), int(box[3] * h)):
        for x in range(int(box[0] * w), int(box[2] * w)):
            i = x * ch
            total += 0.299 * rows[y][i] + 0.587 * rows[y][i + 1] + 0.114 * rows[y][i + 2]
            n += 1
    return total / max(n, 1)


faults = []
inside = png_tools.share_differing(pic["rain_inside"], pic["rain_inside2"], BONNET_IN_RAIN, 6)
outside = png_tools.share_differing(pic["rain_inside"], pic["rain_inside2"], STREET, 6)
if outside < 0.2:
    faults.append(f"the heavy rain does not fall over the street ({outside:.1%} of its pixels change)")
if inside > 0.05:
    faults.append(f"rain falls inside the car: {inside:.1%} of the bonnet and dash change between two frames")
for name, image, box, white in (("boot lid", "snow_chase", BOOT_LID, True), ("bonnet", "snow_inside", BONNET_IN_SNOW, True),
                                ("dashboard", "snow_inside", DASHBOARD, False)):
    luma = mean_luma(pic[image], box)
    if white and luma < 180:
        faults.append(f"no snow on the car's {name} (mean brightness {luma:.0f})")
    if not white and luma > 120:
        faults.append(f"snow lies on the {name} inside the car (mean brightness {luma:.0f})")
if faults:
    sys.exit("weather_car_window: " + "\nweather_car_window: ".join(faults))
PY
echo "weather_car_window: ok"
