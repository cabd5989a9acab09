#!/bin/bash
# The handling goals for each of the twelve cars on City (see city_handling.py).
# Usage: city_handling.sh DRIFTLINE SOURCE_DIR
set -u
exec python3 "$2/tests/scripts/city_handling.py" "$1" "$2/content"
