#!/bin/bash
# Harbour's twelve missions, as City's (see missions_run.bash): each finished through its rings,
# one timed out; the last opens the garage's third level, Mountain ("TaskLock" 3).
# Usage: missions_harbour.sh DRIFTLINE SOURCE_DIR
set -u
. "$2/tests/scripts/missions_run.bash"
run_missions missions_harbour "$1" "$2" Harbour "Harbour Missions" 0 -270 3
