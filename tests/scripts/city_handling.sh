#!/bin/bash
# The handling goals for each of the twelve cars on City (see handling.py).
# Usage: city_handling.sh DRIFTLINE SOURCE_DIR
set -u
exec python3 "$2/tests/scripts/handling.py" "$1" "$2/content"
