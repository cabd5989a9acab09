#!/bin/bash
# A store the game cannot use is refused with one line and exit status 1 and left as it was: a
# read-only file, a read-only folder still holding the journal files of a crashed run, a store
# from a newer version. Once the cause is put right the player's money is still there.
set -euo pipefail
driftline=$1
content=$2/content
work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true
    chmod -R u+rwX "$work"
    rm -rf "$work"
}
trap cleanup EXIT

# Permission bits do not stop root, so as root the game runs as the user nobody, who owns the
# test's files.
as_player=()
if [ "$(id -u)" = 0 ]; then
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
hand_over() { [ "$(id -u)" != 0 ] || chown -R 65534:65534 "$work"; }
hand_over
game() { "${as_player[@]}" "$driftline" --headless --content "$content" --scene Bos "$@"; }

# The bits must hold for whoever runs the game, or the read-only cases would pass for nothing.
touch "$work/probe" && chmod 000 "$work/probe" && hand_over
if "${as_player[@]}" cat "$work/probe" 2>/dev/null; then
    echo "permission bits do not stop the player's account here; cannot check read-only stores"
    exit 1
fi
rm -f "$work/probe"

cashing() { sqlite3 "$1/prefs.sqlite" "select value from prefs where key = 'Cashing'"; }
sums() { (cd "$1" && sha256sum prefs.sqlite $(ls prefs.sqlite-wal 2>/dev/null || true)); }

# Runs the game on the folder and expects one line naming the fault, status 1, no byte changed.
expect_refused() {
    local dir=$1 says=$2 status=0
    local before
    before=$(sums "$dir")
    printf 'pref set-int Cashing 1\n' | game --data-dir "$dir" --script - >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 1 ] || { echo "$dir: status $status, expected 1"; cat "$work/err"; exit 1; }
    [ "$(wc -l <"$work/err")" = 1 ] || { echo "$dir: expected one line, got:"; cat "$work/err"; exit 1; }
    grep -qF "$says" "$work/err" || { echo "$dir: expected \"$says\", got:"; cat "$work/err"; exit 1; }
    [ ! -s "$work/out" ] || { echo "$dir: the script ran:"; cat "$work/out"; exit 1; }
    [ "$(sums "$dir")" = "$before" ] || { echo "$dir: the store was changed"; exit 1; }
    ! ls "$dir" | grep -q corrupt || { echo "$dir: something was moved aside"; ls "$dir"; exit 1; }
}

# A read-only store.
printf 'pref set-int Cashing 571\n' | game --data-dir "$work/read-only-file" --script -
chmod 444 "$work/read-only-file/prefs.sqlite"
expect_refused "$work/read-only-file" "prefs.sqlite is read-only; left untouched"
chmod 644 "$work/read-only-file/prefs.sqlite"
[ "$(cashing "$work/read-only-file")" = 571 ] || { echo "read-only file lost its money"; exit 1; }

# A run killed after saving leaves its journal files; then the folder became read-only.
printf 'pref set-int Cashing 571\nframes 1000000000000\n' >"$work/script.txt"
hand_over
# Started directly, not through game(): a backgrounded function is a subshell, and killing it
# would leave the game itself running.
"${as_player[@]}" "$driftline" --headless --content "$content" --scene Bos \
    --data-dir "$work/crashed" --script "$work/script.txt" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 200); do
    [ "$(cashing "$work/crashed" 2>/dev/null)" != 571 ] || break
    sleep 0.05
done
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ -e "$work/crashed/prefs.sqlite-wal" ] && [ -e "$work/crashed/prefs.sqlite-shm" ] ||
    { echo "the killed run left no journal files"; ls -l "$work/crashed"; exit 1; }
chmod 555 "$work/crashed"
expect_refused "$work/crashed" "is not writable (Permission denied); left untouched"
chmod 755 "$work/crashed"
[ "$(cashing "$work/crashed")" = 571 ] || { echo "the crashed store lost its money"; exit 1; }

# A store a newer version wrote.
mkdir "$work/newer"
sqlite3 "$work/newer/prefs.sqlite" "PRAGMA user_version = 2;
    CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, value ANY, changed INTEGER);
    INSERT INTO prefs VALUES ('Cashing', 1, 571, 0);"
hand_over
expect_refused "$work/newer" "was written by a newer version (store version 2; this one reads up to 1)"
[ "$(cashing "$work/newer")" = 571 ] || { echo "the newer store lost its money"; exit 1; }
