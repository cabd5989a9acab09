#!/bin/bash
# Every car runs flat out along City's ring road without spinning (see cars_flat_out.py).
# Usage: cars_flat_out.sh DRIFTLINE SOURCE_DIR
set -u
exec python3 "$2/tests/scripts/cars_flat_out.py" "$1" "$2"
