#!/bin/bash
# City is written by scripts/maps/city.py: running the generator again must give the committed
# scene byte for byte, so nobody edits the output by hand and the script stays the source.
# Usage: city_generated.sh DRIFTLINE SOURCE_DIR
set -u
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$src/scripts/maps/city.py" --output "$tmp/City.json" || { echo "city_generated: the generator failed"; exit 1; }
if ! cmp -s "$tmp/City.json" "$src/content/scenes/City.json"; then
    echo "city_generated: content/scenes/City.json differs from what scripts/maps/city.py writes; run the script:"
    diff "$tmp/City.json" "$src/content/scenes/City.json" | head -20
    exit 1
fi
echo "city_generated: ok"
