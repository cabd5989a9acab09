#!/bin/bash
# Two headless runs of one script with one seed print exactly the same bytes.
set -euo pipefail
driftline=$1
content=$2/content
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/script.txt" <<'SCRIPT'
# a little of everything that prints
frames 10
dump
pref set-float Speed Record 12.75
pref get Speed Record
seconds 0.5
key press Space
get /Missing Transform.position
dump
SCRIPT

for run in 1 2; do
    mkdir "$work/data$run"
    status=0
    "$driftline" --headless --seed 42 --data-dir "$work/data$run" --content "$content" --scene Bos \
        --script "$work/script.txt" >"$work/out$run" 2>/dev/null || status=$?
    [ "$status" = 1 ] || { echo "run $run: the failing get should give status 1, got $status"; exit 1; }
done
[ -s "$work/out1" ] || { echo "nothing printed"; exit 1; }
cmp "$work/out1" "$work/out2" || { diff "$work/out1" "$work/out2"; exit 1; }
