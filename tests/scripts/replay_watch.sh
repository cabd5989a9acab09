#!/bin/bash
# The pause menu's REPLAY shows the last minutes in place: the viewer's keys and its on-screen
# buttons work, closing it (a finger on BACK) brings the pause menu back over the car exactly
# where it stood, and the drive then goes on as one that was never watched goes on. Saved money
# stays what it was, SAVE REPLAY names its file, and that file replays to the same place.
# Usage: replay_watch.sh DRIFTLINE SOURCE_DIR
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "replay_watch: $*"; for f in "$tmp"/out-*.txt; do sed "s|^|  $(basename "$f"): |" "$f" | tail -15; done; exit 1; }
P=/Features/PauseMenu
drive() {  # $1: the lines run while paused
cat <<SCRIPT
frames 60
key down W
frames 200
key down D
frames 50
key up D
key press Escape
frames 3
expect $P GameObject.active == true
get tag:Player Transform.position
get tag:Player RigidBody.velocity
pref get Cashing
$1
expect $P GameObject.active == true
get tag:Player Transform.position
get tag:Player RigidBody.velocity
pref get Cashing
key press Escape
frames 3
expect $P GameObject.active == false
frames 120
get tag:Player Transform.position
key press Escape
frames 3
get tag:Player Transform.position
click $P/Panel/Replays/Save
get $P/Panel/Replays/Status Text.text
SCRIPT
}
watch=$(cat <<SCRIPT
click $P/Panel/Replays/Watch
frames 5
expect /ReplayViewer GameObject.active == true
expect /ReplayViewer ReplayViewer.Mode == 0
key press C
frames 2
expect /ReplayViewer ReplayViewer.Mode == 1
key press Up
frames 120
get /ReplayViewer Transform.position
touch down 1 1126 610
frames 2
touch up 1 1126 610
frames 3
SCRIPT
)
run() {  # $1 name, $2 script, then driftline arguments
    local name=$1 script=$2
    shift 2
    echo "$script" | "$@" --script - >"$tmp/out-$name.txt" 2>"$tmp/err-$name.txt" ||
        fail "the $name run failed: $(head -3 "$tmp/err-$name.txt")"
}
base=("$1" --headless --content "$2/content")
run watched "$(drive "$watch")" "${base[@]}" --data-dir "$tmp/data" --scene City
run unwatched "$(drive "frames 2")" "${base[@]}" --data-dir "$tmp/other" --scene City
saved=$(ls "$tmp/data/replays" 2>/dev/null | head -1)
[ -n "$saved" ] || fail "SAVE REPLAY wrote nothing"
run replayed "$(printf 'frames 9000\nget tag:Player Transform.position\n')" "${base[@]}" --data-dir "$tmp/data" --replay "$tmp/data/replays/$saved"
# Fingers on the viewer of a saved drive: the pause button holds it, BACK ends the run.
taps=$(printf 'frames 60\ntouch down 1 316 610\nframes 2\ntouch up 1 316 610\nframes 2\nget tag:Player Transform.position\nframes 60\nget tag:Player Transform.position\ntouch down 1 1126 610\nframes 2\ntouch up 1 1126 610\nframes 5\nget tag:Player Transform.position\n')
run tapped "$taps" "${base[@]}" --data-dir "$tmp/data" --replay "$tmp/data/replays/$saved"
python3 - "$tmp" "$saved" <<'PY' || fail "see above"
import json, math, sys
tmp, saved = sys.argv[1], sys.argv[2]
def read(name):
    lines = [json.loads(l) for l in open(f"{tmp}/out-{name}.txt") if l.startswith("{")]
    vec = lambda v: [float(x) for x in v.split(",")] if isinstance(v, str) else v
    pos = [vec(l["value"]) for l in lines if l.get("field") == "Transform.position" and l["path"] == "tag:Player"]
    cam = [vec(l["value"]) for l in lines if l.get("field") == "Transform.position" and l["path"] != "tag:Player"]
    vel = [vec(l["value"]) for l in lines if l.get("field") == "RigidBody.velocity"]
    cash = [l["value"] for l in lines if l.get("key") == "Cashing"]
    status = [l["value"] for l in lines if l.get("field") == "Text.text"]
    return pos, vel, cash, status, cam
pos, vel, cash, status, cam = read("watched")
other = read("unwatched")[0]
played = read("replayed")[0]
tapped = read("tapped")[0]
if len(tapped) != 2 or tapped[0] != tapped[1]:
    sys.exit(f"the viewer's pause and BACK buttons did not answer a finger: the car stood at {tapped}")
paused, back, final, stopped = pos
gap = lambda a, b: max(abs(x - y) for x, y in zip(a, b))
# The orbit camera circles the shown car 8 m out: well away, the car shown is an earlier one.
if math.dist(cam[0], paused) < 12:
    sys.exit(f"the viewer's camera stayed by the paused car ({cam[0]} vs {paused}): it showed nothing earlier")
if gap(back, paused) != 0 or gap(vel[1], vel[0]) != 0:
    sys.exit(f"closing the viewer left the car at {back} going {vel[1]}, not at {paused} going {vel[0]}")
if gap(final, other[2]) > 1e-5:
    sys.exit(f"the drive after watching ended at {final}, the same drive unwatched at {other[2]}")
if len(set(map(str, cash))) != 1:
    sys.exit(f"watching changed the saved money: {cash}")
if saved not in status[-1]:
    sys.exit(f"SAVE REPLAY said {status[-1]!r}; replays/ holds {saved}")
if gap(played[-1], stopped) > 1e-4:
    sys.exit(f"the saved drive replays to {played[-1]}, the drive stopped at {stopped}")
print(f"replay_watch: ok (the camera {math.dist(cam[0], paused):.0f} m off the paused car, put back exactly, drove on the same as unwatched, replayed the same; {status[-1]})")
PY
