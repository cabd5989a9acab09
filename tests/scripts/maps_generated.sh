#!/bin/bash
# Harbour and Mountain are written by scripts/maps/harbour.py and mountain.py: running them again
# must give the committed scenes byte for byte, so the scripts stay the source.
# Usage: maps_generated.sh DRIFTLINE SOURCE_DIR
set -u
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for map in Harbour Mountain; do
    script="$src/scripts/maps/${map,,}.py"
    python3 "$script" --output "$tmp/$map.json" || { echo "maps_generated: ${map,,}.py failed"; exit 1; }
    if ! cmp -s "$tmp/$map.json" "$src/content/scenes/$map.json"; then
        echo "maps_generated: content/scenes/$map.json differs from what scripts/maps/${map,,}.py writes; run the script:"
        diff "$tmp/$map.json" "$src/content/scenes/$map.json" | head -20
        status=1
    fi
done
[ $status -eq 0 ] && echo "maps_generated: ok"
exit $status
