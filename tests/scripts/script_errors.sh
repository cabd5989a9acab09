#!/bin/bash
# Unknown paths, types, fields, operations and commands each print one error line naming them and
# make the run exit 1; a script that only succeeds exits 0.
set -euo pipefail
driftline=$1
content=$2/content
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The shipped content has no objects to name, so this test brings a scene of its own.
mkdir -p "$work/content/scenes" "$work/content/templates" "$work/data"
echo '{"objects": [{"name": "Car", "tag": "Player", "position": [1, 2, 3]}]}' >"$work/content/scenes/Probe.json"

run() {  # run CONTENT SCENE SCRIPT -> output in $work/out, status in $status
    status=0
    printf '%s\n' "$3" | "$driftline" --headless --data-dir "$work/data" --content "$1" --scene "$2" --script - \
        >"$work/out" 2>"$work/err" || status=$?
}

check_error() {  # check_error SCRIPT_LINE WORD
    run "$work/content" Probe "$1"
    [ "$status" = 1 ] || { echo "'$1': expected status 1, got $status"; exit 1; }
    [ "$(wc -l <"$work/out")" = 1 ] || { echo "'$1': expected one line, got:"; cat "$work/out"; exit 1; }
    grep -q '^{"error":"script line 1: .*'"$2" "$work/out" || { echo "'$1': error does not name $2:"; cat "$work/out"; exit 1; }
    grep -q "script line 1: " "$work/err" || { echo "'$1': nothing on standard error"; exit 1; }
}

check_error 'get /Truck Transform.position' '/Truck'
check_error 'get tag:Police Transform.position' 'Police'
check_error 'get /Car CarPhysicsX.Mph' 'CarPhysicsX'
check_error 'get tag:Player Transform.Mpx' 'Mpx'
check_error 'call /Car Transform.Explode' 'Explode'
check_error 'teleport /Car' 'teleport'
check_error 'expect /Car Transform.position == 0,0,0' 'Transform.position'

# The run goes on after an error, and later lines still print.
run "$work/content" Probe $'get /Car Transform.Nope\nget /Car Transform.position'
[ "$status" = 1 ] && [ "$(sed -n 2p "$work/out")" = '{"path":"/Car","field":"Transform.position","value":[1.0,2.0,3.0]}' ] ||
    { echo "the line after an error did not run:"; cat "$work/out"; exit 1; }

run "$work/content" Probe $'frames 3\nexpect /Car Transform.position == 1,2,3\nset /Car GameObject.active false\nexpect /Car GameObject.active == false'
[ "$status" = 0 ] || { echo "a succeeding script exited $status:"; cat "$work/out" "$work/err"; exit 1; }
[ ! -s "$work/out" ] || { echo "a succeeding script printed:"; cat "$work/out"; exit 1; }

run "$content" Bos 'frames 2'
[ "$status" = 0 ] || { echo "Bos: status $status"; cat "$work/err"; exit 1; }
