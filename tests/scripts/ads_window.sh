#!/bin/bash
# The fuel stop and the full-screen house ad in a real window under Xvfb: a drive on City with a
# countdown of 8 s pauses behind the fuel panel, refuels and brings the house ad up over it.
# Usage: ads_window.sh DRIFTLINE SOURCE_DIR   (ADS_SHOTS=DIR keeps the screenshots)
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window ads_window
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "ads_window: $*"; sed 's/^/  output: /' "$tmp/out.txt" | cut -c1-200 | head -20; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

# The countdown is set by hand: under software GL a frame can take long enough to run a whole
# countdown, so waiting for it would picture whatever phase the frames reached. A long first
# frame of the stop may refuel at once and bring an ad up early; its close button (top right)
# puts it away before the fuel panel's picture.
cat > "$tmp/script.txt" <<SCRIPT
pref set-int Playing 0
set /Admob Showing.Min 100
set /Admob Showing.Max 101
load City
frames 2
screenshot $tmp/driving.png
set /Admob Showing.Second 5
frames 1
set /Admob Showing.Second 4.5
set /Admob/FuelPanel/Card/Close GameObject.active false
frames 1
seconds 1.5
touch down 1 1228 52
frames 1
touch up 1 1228 52
frames 2
set /Admob Showing.Second 4.5
frames 1
expect /Admob/FuelPanel GameObject.active == true
screenshot $tmp/fuel.png
set /Admob Showing.Second 1.02
frames 2
expect /Admob/FuelPanel/Card/Close GameObject.active == true
seconds 2
screenshot $tmp/ad.png
SCRIPT
DRIFTLINE_GL_CHECK=1 timeout 240 xvfb-run -a "$driftline" --online --content "$src/content" --data-dir "$tmp/data" \
    --lang en --size 1280x720 --scene City --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" ||
    fail "driftline exited with status $?"
if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error"; fi
if [ -n "${ADS_SHOTS:-}" ]; then
    mkdir -p "$ADS_SHOTS"
    cp "$tmp/driving.png" "$tmp/fuel.png" "$tmp/ad.png" "$ADS_SHOTS/"
fi
python3 "$src/tests/scripts/ads_check.py" "$tmp/driving.png" "$tmp/fuel.png" "$tmp/ad.png" || fail "the pictures are wrong"
echo "ads_window: ok"
