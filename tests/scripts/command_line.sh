#!/bin/bash
# --help lists every option, --version names the program, bad options exit 2, and a run without
# --scene needs a Start scene.
set -euo pipefail
driftline=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$driftline" --help >"$work/help"
for option in --headless --data-dir --content --scene --script --frames --screenshot --size --fullscreen \
    --keyboard --offline --online --lang --seed --demo --help --version; do
    grep -q -- "^  $option\b" "$work/help" || { echo "--help does not list $option"; exit 1; }
done

"$driftline" --version | grep -qx 'driftline [0-9][0-9.]*.*' || { echo "bad --version"; exit 1; }

for bad in "--bogus" "--frames ten" "--size 800" "--seed" "extra"; do
    status=0
    # shellcheck disable=SC2086
    "$driftline" $bad >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 2 ] || { echo "'$bad': expected status 2, got $status"; exit 1; }
    [ ! -s "$work/out" ] || { echo "'$bad' printed to standard output"; exit 1; }
    [ "$(wc -l <"$work/err")" = 2 ] && grep -qx 'try --help' "$work/err" || { echo "'$bad':"; cat "$work/err"; exit 1; }
done

mkdir -p "$work/content/scenes" "$work/data"
echo '{"objects": []}' >"$work/content/scenes/Other.json"
status=0
"$driftline" --headless --frames 1 --data-dir "$work/data" --content "$work/content" 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q '"Start"' "$work/err" || { echo "no Start scene: status $status"; cat "$work/err"; exit 1; }

status=0
"$driftline" --headless --frames 1 --data-dir "$work/data" --content "$work/nowhere" 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q 'content' "$work/err" || { echo "missing content: status $status"; cat "$work/err"; exit 1; }
