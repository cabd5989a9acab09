#!/bin/bash
# Every map and the garage loaded in a real window under Xvfb, one after another, each behind the
# loading screen (the console's load goes through it): the load is spread over frames rather than
# built in one, and the longest frame of each load (up to the new scene's first frame) is reported.
# The bound checked here is loose, for a shared machine drawing in software; the figures printed
# are what the benchmarks and the notes compare. Usage: maps_window_loads.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
. "$src/tests/scripts/window_check.bash"
require_window maps_window_loads
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "maps_window_loads: $*"; sed 's/^/  out: /' "$tmp/out.txt" | head -30; sed 's/^/  stderr: /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }

{
    echo "frames 5"
    for scene in Garage City Harbour Mountain City Garage; do
        echo "load $scene"
        echo "frames 3"
        echo "load-frames"
    done
} >"$tmp/script.txt"
timeout 600 xvfb-run -a "$driftline" --offline --size 1280x720 --content "$src/content" --data-dir "$tmp/data" \
    --scene Bos --script "$tmp/script.txt" >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
[ $status -eq 0 ] || fail "driftline exited with status $status"
python3 - "$tmp/out.txt" <<'PY' || fail "a load was not spread over frames or took far too long a frame"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
errors = [l for l in lines if "error" in l]
if errors: sys.exit(f"error lines: {errors[:3]}")
loads = [l for l in lines if "longest_frame_ms" in l]
if [l["scene"] for l in loads] != ["Garage", "City", "Harbour", "Mountain", "City", "Garage"]:
    sys.exit(f"loads seen: {[l['scene'] for l in loads]}")
for l in loads:
    print(f"maps_window_loads: {l['scene']}: {l['frames']} frames, {l['total_ms']:.0f} ms, "
          f"longest frame {l['longest_frame_ms']:.1f} ms (frame {l['longest_frame'] + 1})")
    if l["failed"]: sys.exit(f"{l['scene']}: the load failed")
    if l["frames"] < 3: sys.exit(f"{l['scene']}: built in {l['frames']} frames, not in slices")
    if l["longest_frame_ms"] > 1500: sys.exit(f"{l['scene']}: a frame of {l['longest_frame_ms']:.0f} ms")
PY
echo "maps_window_loads: ok"
