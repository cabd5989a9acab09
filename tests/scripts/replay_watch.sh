#!/bin/bash
# The pause menu's REPLAY: the drive plays again to where the pause stopped it, the viewer's
# keys work, Escape gives the map back, and saved money is what it was. SAVE REPLAY names its file.
# Usage: replay_watch.sh DRIFTLINE SOURCE_DIR
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "replay_watch: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -30; exit 1; }
P=/Features/PauseMenu
cat > "$tmp/script.txt" <<SCRIPT
frames 60
key down W
frames 200
key up W
frames 20
key press Escape
frames 3
expect $P GameObject.active == true
get tag:Player Transform.position
pref get Cashing
click $P/Panel/Replays/Save
get $P/Panel/Replays/Status Text.text
click $P/Panel/Replays/Watch
frames 5
expect /ReplayViewer GameObject.active == true
key press C
frames 2
expect /ReplayViewer ReplayViewer.Mode == 0
frames 400
get tag:Player Transform.position
pref get Cashing
key press Escape
frames 5
expect $P GameObject.active == false
pref get Cashing
SCRIPT
"$1" --headless --content "$2/content" --data-dir "$tmp/data" --scene City --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" || fail "the run failed: $(head -3 "$tmp/err.txt")"
python3 - "$tmp/out.txt" "$tmp/data" <<'PY' || fail "see above"
import json, os, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
pos = [l["value"] for l in lines if l.get("field") == "Transform.position"]
cash = [l["value"] for l in lines if l.get("key") == "Cashing"]
status = next(l["value"] for l in lines if l.get("field") == "Text.text")
gap = max(abs(a - b) for a, b in zip(pos[0], pos[1]))
if gap > 1e-4:
    sys.exit(f"the replay ended {gap:.4f} m from where the pause stopped the car: {pos}")
if len(set(cash)) != 1:
    sys.exit(f"watching changed the saved money: {cash}")
saved = os.listdir(os.path.join(sys.argv[2], "replays"))
if len(saved) != 1 or saved[0] not in status:
    sys.exit(f"SAVE REPLAY said {status!r}; replays/ holds {saved}")
print(f"replay_watch: ok (the replay ended within {gap:.1e} m of the pause; {status})")
PY
