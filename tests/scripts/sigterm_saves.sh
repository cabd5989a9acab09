#!/bin/bash
# SIGTERM ends a headless run through the normal exit: values written earlier are saved, status 0.
set -euo pipefail
driftline=$1
content=$2/content
work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Waits for the command to succeed, up to ten seconds.
wait_for() {
    for _ in $(seq 200); do
        if eval "$1"; then return 0; fi
        sleep 0.05
    done
    echo "gave up waiting for: $1"
    exit 1
}

# Ends the run with SIGTERM and expects it to exit 0 by itself.
terminate() {
    kill -TERM "$pid"
    wait_for "! kill -0 $pid 2>/dev/null"
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" = 0 ] || { echo "SIGTERM gave status $status"; cat "$work/err"; exit 1; }
}

# A script that writes a value, says so, then runs far longer than the test.
printf 'pref set-int Cashing 777\npref get Cashing\nframes 1000000000000\n' >"$work/script.txt"
mkdir "$work/data1"
"$driftline" --headless --data-dir "$work/data1" --content "$content" --scene Bos --script "$work/script.txt" \
    >"$work/out" 2>"$work/err" &
pid=$!
wait_for "grep -q Cashing '$work/out'"
terminate
stored=$(sqlite3 "$work/data1/prefs.sqlite" "select value from prefs where key = 'Cashing'")
[ "$stored" = 777 ] || { echo "database holds Cashing = '$stored'"; exit 1; }

# A console waiting for its next line on standard input: the value was written after the last
# frame, so only the save on the way out can put it in the file.
mkfifo "$work/commands"
mkdir "$work/data2"
"$driftline" --headless --data-dir "$work/data2" --content "$content" --scene Bos --script - \
    <"$work/commands" >"$work/out" 2>"$work/err" &
pid=$!
exec 3>"$work/commands"
printf 'pref set-int Cashing 778\npref get Cashing\n' >&3
wait_for "grep -q Cashing '$work/out'"
terminate
exec 3>&-
stored=$(sqlite3 "$work/data2/prefs.sqlite" "select value from prefs where key = 'Cashing'")
[ "$stored" = 778 ] || { echo "database holds Cashing = '$stored'"; exit 1; }

# No script and no frames: the run lasts until asked to quit.
mkdir "$work/data3"
"$driftline" --headless --data-dir "$work/data3" --content "$content" --scene Bos >"$work/out" 2>"$work/err" &
pid=$!
wait_for "[ -e '$work/data3/prefs.sqlite' ]"
terminate
