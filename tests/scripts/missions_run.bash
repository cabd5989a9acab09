# Sourced by the mission checks of each map: plays every mission of the map through its rings
# (missions_map.py) and then lets one run out of time, and checks what "TaskLock" holds at the end.
# Usage: run_missions NAME DRIFTLINE SOURCE_DIR SCENE KEY AWAY_X AWAY_Z TASKLOCK
run_missions() {
    local name=$1 driftline=$2 src=$3 scene=$4 key=$5 ax=$6 az=$7 tasklock=$8
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    fail() { echo "$name: $*"; sed 's/^/  output: /' "$tmp/out.txt" | head -20; exit 1; }
    python3 "$src/tests/scripts/missions_map.py" "$src/content/scenes/$scene.json" "$key" "$ax" "$az" \
        >"$tmp/script.txt" || fail "could not write the script"
    "$driftline" --headless --content "$src/content" --data-dir "$tmp/data" --scene "$scene" \
        --script "$tmp/script.txt" >"$tmp/out.txt" 2>&1
    local status=$?
    [ $status -eq 0 ] || fail "the mission run exited with status $status"
    grep -qx "{\"key\":\"TaskLock\",\"value\":$tasklock}" "$tmp/out.txt" ||
        fail "TaskLock is not $tasklock after the last mission"
    [ "$(grep -vc '^{' "$tmp/out.txt")" -eq 0 ] || fail "the run printed an error line"
    echo "$name: ok"
}
