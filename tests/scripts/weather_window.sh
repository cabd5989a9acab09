#!/bin/bash
# City under its three weathers in a real window under Xvfb, from the start view: the weather is
# switched through the console (as a map's override would set it), and the pictures must show a
# blue sky on the sunny day, a grey sky, dark wet road and moving rain, and white ground and
# falling snow. Usage: weather_window.sh DRIFTLINE SOURCE_DIR   (WEATHER_SHOTS=DIR keeps them)
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window weather_window
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "weather_window: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

cat > "$tmp/script.txt" <<SCRIPT
pref set-int Controls 0
pref set-int Playing 2
load City
frames 40
expect /Weather WeatherSystem.Weather == Sunny
screenshot $tmp/sunny.png
frames 2
screenshot $tmp/sunny2.png
set /Weather WeatherSystem.Weather Rainy
frames 30
expect /Weather/Rain GameObject.active == true
expect /Weather/RainSound GameObject.active == true
expect /Weather/Birdsong GameObject.active == false
screenshot $tmp/rain.png
frames 2
screenshot $tmp/rain2.png
set /Weather WeatherSystem.Weather Snowy
frames 90
expect /Weather/Snow GameObject.active == true
expect /Weather/Rain GameObject.active == false
screenshot $tmp/snow.png
frames 2
screenshot $tmp/snow2.png
SCRIPT
DRIFTLINE_GL_CHECK=1 timeout 300 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$tmp/data" \
    --scene Bos --size 1280x720 --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
if grep -q "GL error" "$tmp/err.txt"; then fail "GL errors were reported"; fi
if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error"; fi
for f in sunny sunny2 rain rain2 snow snow2; do [ -s "$tmp/$f.png" ] || fail "no screenshot $f.png was written"; done
if [ -n "${WEATHER_SHOTS:-}" ]; then mkdir -p "$WEATHER_SHOTS" && cp "$tmp"/*.png "$WEATHER_SHOTS/"; fi
python3 "$src/tests/scripts/weather_window_check.py" "$tmp" || fail "the weather pictures do not show what they should"
echo "weather_window: ok"
