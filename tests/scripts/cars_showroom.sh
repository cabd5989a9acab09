#!/bin/bash
# Every garage display model shows its map car as it is: see tests/scripts/cars_showroom_check.py.
# Usage: cars_showroom.sh DRIFTLINE SOURCE_DIR
exec python3 -B "$2/tests/scripts/cars_showroom_check.py" "$2"
