#!/bin/bash
# The player cars are written by scripts/cars/cars.py: running it again must give the committed
# templates byte for byte, and no car template may lie there that the script does not write, so
# nobody edits the output by hand and the script stays the source.
# Usage: cars_generated.sh DRIFTLINE SOURCE_DIR
set -u
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$src/scripts/cars/cars.py" --output-dir "$tmp" || { echo "cars_generated: the generator failed"; exit 1; }
status=0
for f in "$tmp"/*.json; do
    name=$(basename "$f")
    if ! cmp -s "$f" "$src/content/templates/cars/$name"; then
        echo "cars_generated: content/templates/cars/$name differs from what scripts/cars/cars.py writes; run the script:"
        diff "$f" "$src/content/templates/cars/$name" | head -20
        status=1
    fi
done
for f in "$src"/content/templates/cars/*.json; do
    name=$(basename "$f")
    [ -e "$tmp/$name" ] || { echo "cars_generated: content/templates/cars/$name is not written by scripts/cars/cars.py"; status=1; }
done
[ $status -eq 0 ] && echo "cars_generated: ok"
exit $status
