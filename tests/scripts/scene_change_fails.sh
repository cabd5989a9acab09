#!/bin/bash
# A change of scene the game asks for and cannot make fails a scripted headless run: a button that
# loads a scene whose file does not build ends the run with status 1 and the content error on
# standard error, instead of carrying on in the old scene as if nothing happened. A scene the
# script itself names wrongly stays a script error the run goes on after.
# Usage: scene_change_fails.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "scene_change_fails: $*"; sed 's/^/  out: /' "$tmp/out.txt" | head -20; sed 's/^/  stderr: /' "$tmp/err.txt" | head -20; exit 1; }

mkdir -p "$tmp/content/scenes" "$tmp/content/templates/flow" "$tmp/data"
cp "$src/content/templates/flow/LoadingLevel.json" "$tmp/content/templates/flow/"
ln -s "$src/content/fonts" "$tmp/content/fonts"
cat >"$tmp/content/scenes/Menu.json" <<'JSON'
{"objects": [{"name": "Go", "components": [{"type": "Button",
  "on_click": [{"operation": "Loading.GameLoading", "argument": "Broken"}]}]}]}
JSON
echo '{"objects": [{"name": "Box", "components": [{"type": "NoSuchComponent"}]}]}' >"$tmp/content/scenes/Broken.json"

run() {  # run SCRIPT -> status in $status
    status=0
    printf '%s\n' "$1" | "$driftline" --headless --offline --data-dir "$tmp/data" --content "$tmp/content" --scene Menu \
        --script - >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
}

run $'click /Go\nframes 10\npref get After'
[ "$status" = 1 ] || fail "a scene change that failed exited with status $status"
grep -q "NoSuchComponent" "$tmp/err.txt" || fail "standard error does not name what broke"
grep -q '"key":"After"' "$tmp/out.txt" && fail "the script ran on after the failed change"

run $'load Nowhere\npref get After'
[ "$status" = 1 ] || fail "a script that loads a scene there is not exited with status $status"
grep -q 'scene \\"Nowhere\\" not found' "$tmp/out.txt" || fail "no error line for the unknown scene"
grep -q '"key":"After"' "$tmp/out.txt" || fail "the script stopped at its own wrong scene name"

run $'frames 10\npref get After'
[ "$status" = 0 ] || fail "a script that changes nothing exited with status $status"
echo "scene_change_fails: ok"
