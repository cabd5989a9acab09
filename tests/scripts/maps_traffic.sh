#!/bin/bash
# Five minutes each of headless Harbour and Mountain with the traffic shown and random driving:
# the loops follow the lanes, no traffic car leaves the map or ends inside a building or a stack,
# the police car keeps up with the player (see maps_traffic.py). Usage: maps_traffic.sh DRIFTLINE SOURCE_DIR
set -u
status=0
python3 "$2/tests/scripts/maps_traffic.py" "$1" "$2/content" Harbour 300 -200 -120 -40 40 120 200 || status=1
python3 "$2/tests/scripts/maps_traffic.py" "$1" "$2/content" Mountain 300 -120 -40 40 120 || status=1
exit $status
