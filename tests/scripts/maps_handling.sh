#!/bin/bash
# The handling goals for the first-run car (car 2) and car 0 on Harbour's truck yard and Mountain's frozen
# lake, laid out as City's drift lot (see handling.py). Usage: maps_handling.sh DRIFTLINE SOURCE_DIR
set -u
status=0
for map in Harbour Mountain; do
    python3 "$2/tests/scripts/handling.py" "$1" "$2/content" --map "$map" 2 0 || status=1
done
exit $status
