#!/bin/bash
# Screenshots in a real window under Xvfb fail loudly and write safely: `--screenshot` into a
# missing folder, or of a size too large to draw (llvmpipe under Xvfb cannot make a 16384x16384
# image), ends the run with status 1 and the reason; the
# console's `screenshot` refuses a folder or a device as its target, and a link waiting at the
# temporary name is never written through. Usage: window_screenshot_errors.sh DRIFTLINE SOURCE_DIR
set -u
driftline=$1
src=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "window_screenshot_errors: xvfb-run is not installed; skipping the window test"
    exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "window_screenshot_errors: $*"; sed 's/^/  /' "$tmp/err.txt" | grep -v ALSA | head -20; exit 1; }
game() { timeout 120 xvfb-run -a "$driftline" --content "$src/content" --data-dir "$tmp/data" --scene Bos "$@" 2>"$tmp/err.txt"; }

game --frames 5 --screenshot "$tmp/missing/shot.png" >"$tmp/out.txt"
status=$?
[ $status -eq 1 ] || fail "a screenshot into a missing folder exited with $status, not 1"
grep -qF "driftline: --screenshot $tmp/missing/shot.png: cannot write $tmp/missing/shot.png: the folder $tmp/missing does not exist" \
    "$tmp/err.txt" || fail "the missing folder was not named"

game --frames 5 --size 16384x16384 --screenshot "$tmp/huge.png" >"$tmp/out.txt"
status=$?
[ $status -eq 1 ] || fail "a screenshot too large to draw exited with $status, not 1"
grep -q "driftline: --screenshot $tmp/huge.png: " "$tmp/err.txt" || fail "the failed screenshot gave no reason"
[ ! -e "$tmp/huge.png" ] || fail "a picture was written although none could be drawn"

mkdir "$tmp/folder"
echo "keep me" >"$tmp/victim.txt"
ln -s "$tmp/victim.txt" "$tmp/linked.png.partial"
printf 'frames 3\nscreenshot %s\nscreenshot /dev/null\nscreenshot %s\n' "$tmp/folder" "$tmp/linked.png" |
    game --script - >"$tmp/out.txt"
status=$?
[ $status -eq 1 ] || fail "refused console screenshots exited with $status, not 1"
grep -qF "screenshot $tmp/folder: cannot write $tmp/folder: it exists and is not a regular file" "$tmp/out.txt" ||
    fail "a folder as the target was not refused: $(cat "$tmp/out.txt")"
grep -qF "screenshot /dev/null: cannot write /dev/null: it exists and is not a regular file" "$tmp/out.txt" ||
    fail "a device as the target was not refused: $(cat "$tmp/out.txt")"
[ "$(grep -c error "$tmp/out.txt")" -eq 2 ] || fail "expected two error lines, got: $(cat "$tmp/out.txt")"
[ -d "$tmp/folder" ] && [ -c /dev/null ] || fail "a refused target was touched"
[ "$(cat "$tmp/victim.txt")" = "keep me" ] || fail "the screenshot was written through the link at linked.png.partial"
[ -L "$tmp/linked.png.partial" ] || fail "the link at the temporary name was removed"
python3 -c "import sys; sys.exit(open(sys.argv[1],'rb').read(8) != b'\x89PNG\r\n\x1a\n')" "$tmp/linked.png" ||
    fail "no picture was written beside the link"
echo "window_screenshot_errors: failures exit 1 with their reason, and nothing but pictures is replaced"
