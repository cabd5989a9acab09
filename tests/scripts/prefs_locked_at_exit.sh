#!/bin/bash
# The save at exit waits out another program holding the store for a moment (status 0, values
# saved); one holding it for longer gets a plain line naming what was lost, and status 1.
set -euo pipefail
driftline=$1
content=$2/content
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

wait_for() {
    for _ in $(seq 200); do
        if eval "$1"; then return 0; fi
        sleep 0.05
    done
    echo "gave up waiting for: $1"
    exit 1
}

# Starts the game on a fresh store reading commands from a pipe, saves Cashing = 5, and waits
# until it has run a frame (the value is then in the file).
start_game() {
    mkdir "$work/$1"
    mkfifo "$work/$1/commands"
    "$driftline" --headless --data-dir "$work/$1" --content "$content" --scene Bos --script - \
        <"$work/$1/commands" >"$work/$1/out" 2>"$work/$1/err" &
    game=$!
    pids+=("$game")
    exec 3>"$work/$1/commands"
    printf 'pref set-int Cashing 5\nframes 1\npref get Cashing\n' >&3
    wait_for "grep -q Cashing '$work/$1/out'"
}

# Another program takes the write lock; "locked" appears in its output once it holds it.
hold_lock() {
    local dir=$1 release=$2
    {
        echo "BEGIN IMMEDIATE;"
        echo ".print locked"
        echo ".system $release"
        echo "ROLLBACK;"
    } | sqlite3 "$dir/prefs.sqlite" >"$dir/lock.out" 3>&- &
    holder=$!
    pids+=("$holder")
    wait_for "grep -q locked '$dir/lock.out'"
}

# The last change comes after the last frame: only the save on the way out can write it.
finish_game() {
    printf 'pref set-int Cashing 6\n' >&3
    exec 3>&-
    status=0
    wait "$game" || status=$?
}

cashing() { sqlite3 "$1/prefs.sqlite" "select value from prefs where key = 'Cashing'"; }

# Held for 0.3 s: waited out.
start_game brief
hold_lock "$work/brief" "sleep 0.3"
finish_game
wait "$holder"
[ "$status" = 0 ] || { echo "a lock held for 0.3 s gave status $status"; cat "$work/brief/err"; exit 1; }
[ ! -s "$work/brief/err" ] || { echo "a lock held for 0.3 s was reported:"; cat "$work/brief/err"; exit 1; }
[ "$(cashing "$work/brief")" = 6 ] || { echo "a lock held for 0.3 s lost Cashing = 6"; exit 1; }

# Held until the game has given up.
start_game long
mkfifo "$work/long/release"
hold_lock "$work/long" "cat $work/long/release"
finish_game
echo >"$work/long/release"
wait "$holder"
[ "$status" = 1 ] || { echo "a lock held past the retries gave status $status"; cat "$work/long/err"; exit 1; }
grep -q '^prefs: the last changes could not be saved to .*prefs.sqlite (database is locked); lost: "Cashing"$' \
    "$work/long/err" || { echo "expected a plain line saying Cashing was lost, got:"; cat "$work/long/err"; exit 1; }
[ "$(wc -l <"$work/long/err")" = 1 ] || { echo "expected one line, got:"; cat "$work/long/err"; exit 1; }
[ "$(cashing "$work/long")" = 5 ] || { echo "the store should still hold the last saved Cashing = 5"; exit 1; }
