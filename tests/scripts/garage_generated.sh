#!/bin/bash
# The garage is written by scripts/garage/garage.py: running it again must give the committed
# scene byte for byte, so the script stays the source and nobody edits the output by hand.
# Usage: garage_generated.sh DRIFTLINE SOURCE_DIR
set -u
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$src/scripts/garage/garage.py" --output "$tmp/Garage.json" 2>"$tmp/err.txt" ||
    { echo "garage_generated: the generator failed"; cat "$tmp/err.txt"; exit 1; }
if ! cmp -s "$tmp/Garage.json" "$src/content/scenes/Garage.json"; then
    echo "garage_generated: content/scenes/Garage.json differs from what scripts/garage/garage.py writes; run the script:"
    diff "$tmp/Garage.json" "$src/content/scenes/Garage.json" | head -20
    exit 1
fi
echo "garage_generated: ok"
