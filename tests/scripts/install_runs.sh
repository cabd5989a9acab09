#!/bin/bash
# Installs the game into a temporary DESTDIR the way `make install` does and runs the installed
# program headless from another folder: it must find its installed content, load a map and keep
# its saved data under XDG_DATA_HOME. The desktop entry must name the installed program and the
# icon, and each icon must be a real picture of the size its folder states.
# Usage: install_runs.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
build=$(dirname "$driftline")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install_runs: $*"; exit 1; }

DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr/local >"$tmp/install.txt" 2>&1 ||
    { cat "$tmp/install.txt"; fail "cmake --install failed"; }
root="$tmp/stage/usr/local"
exe="$root/bin/driftline"
[ -x "$exe" ] || fail "no program at bin/driftline"
[ -f "$root/share/driftline/content/scenes/City.json" ] || fail "no content under share/driftline/content"

desktop="$root/share/applications/driftline.desktop"
[ -f "$desktop" ] || fail "no desktop entry at share/applications/driftline.desktop"
grep -qx 'Exec="/usr/local/bin/driftline"' "$desktop" || fail "the desktop entry does not start /usr/local/bin/driftline"
grep -qx 'Icon=driftline' "$desktop" || fail "the desktop entry does not name the driftline icon"
grep -qx 'Type=Application' "$desktop" || fail "the desktop entry is not an application"

python3 "$src/tests/scripts/icon_check.py" "$root/share/icons/hicolor" 48 64 128 256 || fail "the icons are not right"

# From a folder with no content anywhere above it, with nothing pointing at the source tree.
mkdir -p "$tmp/elsewhere" "$tmp/home" "$tmp/xdg"
cd "$tmp/elsewhere"
run() {
    env -u DRIFTLINE_CONTENT -u DRIFTLINE_DATA_DIR HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" \
        "$exe" --headless --scene City --frames 5 --script - 2>"$tmp/err.txt"
}
out=$(printf 'get tag:Player GameObject.tag\npref set-int InstallCheck 7\n' | run) ||
    { cat "$tmp/err.txt"; fail "the installed program failed on City"; }
[ "$out" = '{"path":"tag:Player","field":"GameObject.tag","value":"Player"}' ] || fail "City did not load a player car: $out"
out=$(printf 'pref get InstallCheck\n' | run) || { cat "$tmp/err.txt"; fail "the second run failed"; }
[ "$out" = '{"key":"InstallCheck","value":7}' ] || fail "the saved value did not survive: $out"
[ -f "$tmp/xdg/driftline/prefs.sqlite" ] || fail "no save at XDG_DATA_HOME/driftline/prefs.sqlite"
[ ! -e "$tmp/home/.local/share/driftline" ] || fail "saved under HOME although XDG_DATA_HOME is set"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the run left files in the folder it was started from"
echo "install_runs: installed, ran from another folder and saved under XDG_DATA_HOME"
