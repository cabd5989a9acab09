#!/bin/bash
# City's missions in a real window under Xvfb: driving into the entry point west of the first crossing
# opens the mission panel; START on mission 1 shows the ring ahead, the arrow and the countdown.
# Usage: missions_window.sh DRIFTLINE SOURCE_DIR   (MISSION_SHOTS=DIR keeps the screenshots)
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window missions_window
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "missions_window: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

cat > "$tmp/script.txt" <<SCRIPT
pref set-int Controls 0
load City
frames 150
set tag:Player Transform.position -60,0.4,-40
frames 30
expect /MissionCanvas/Panel GameObject.active == true
screenshot $tmp/panel.png
click /MissionCanvas/Panel/Mission0
click /MissionCanvas/Panel/Start
frames 90
expect /Missions MissionManager.Gorevde == true
expect /MissionRoutes/Mission0/Checkpoint0 GameObject.active == true
screenshot $tmp/running.png
SCRIPT
DRIFTLINE_GL_CHECK=1 timeout 300 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$tmp/data" \
    --scene Bos --size 1280x720 --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
if grep -q "GL error" "$tmp/err.txt"; then fail "GL errors were reported"; fi
if grep -q '"error"' "$tmp/out.txt"; then fail "the console reported an error"; fi
for f in panel running; do [ -s "$tmp/$f.png" ] || fail "no screenshot $f.png was written"; done
if [ -n "${MISSION_SHOTS:-}" ]; then mkdir -p "$MISSION_SHOTS" && cp "$tmp/panel.png" "$tmp/running.png" "$MISSION_SHOTS/"; fi
python3 "$src/tests/scripts/missions_window_check.py" "$tmp/running.png" "$tmp/panel.png" || fail "the pictures do not show the mission"
echo "missions_window: ok"
