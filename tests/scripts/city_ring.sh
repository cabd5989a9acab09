#!/bin/bash
# The fastest car holds its top speed for 20 s on City's ring road (see city_ring.py).
# Usage: city_ring.sh DRIFTLINE SOURCE_DIR
set -u
exec python3 "$2/tests/scripts/city_ring.py" "$1" "$2"
