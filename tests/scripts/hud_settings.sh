#!/bin/bash
# City's settings screen: a slider and drop-downs moved from the console are saved under their
# keys, and a second run reads them back and applies them (far clip of the cameras, quality,
# traffic root). Usage: hud_settings.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "hud_settings: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -40; exit 1; }
P=/Features/PauseMenu/Panel
run() {
    timeout 120 "$driftline" --headless --content "$src/content" --data-dir "$tmp/data" --scene Bos \
        --script "$tmp/$1.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" || fail "run $1 failed with status $?"
    if grep -q '"error"' "$tmp/out.txt"; then fail "run $1: the console reported an error"; fi
}
cat > "$tmp/first.txt" <<SCRIPT
pref set-int Language 1
pref set-int Distance 450
pref set-int Graphics 2
pref set-int Trafik 0
load City
frames 5
expect /Cameras/Chase Camera.far_clip == 450
expect $P/ViewDistance/Track Slider.value == 450
expect /Traffic GameObject.active == true
click /Features/Dashboard/TopRight/Pause
frames 2
expect /Features/PauseMenu GameObject.active == true
set $P/ViewDistance/Track Slider.value 321
set $P/Quality/Choice Dropdown.value 4
set $P/Traffic/Choice Dropdown.value 1
set $P/Music/Track Slider.value 0.25
frames 5
expect /Cameras/Chase Camera.far_clip == 321
expect /Traffic GameObject.active == false
pref get Distance
pref get Graphics
pref get Trafik
pref get Music
click $P/Resume
frames 2
expect /Features/PauseMenu GameObject.active == false
SCRIPT
run first
for kv in 'Distance.*321' 'Graphics.*4' 'Trafik.*1' 'Music.*0.25'; do
    grep -q "$kv" "$tmp/out.txt" || fail "the first run did not save $kv"
done
cat > "$tmp/second.txt" <<SCRIPT
load City
frames 5
expect $P/ViewDistance/Track Slider.value == 321
expect /Cameras/Chase Camera.far_clip == 321
expect /Cameras/Action Camera.far_clip == 321
expect $P/Quality/Choice Dropdown.value == 4
expect $P/Traffic/Choice Dropdown.value == 1
expect /Traffic GameObject.active == false
expect /Music AudioSource.volume == 0.25
SCRIPT
run second
echo "hud_settings: ok"
