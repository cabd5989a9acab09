#!/bin/bash
# Mountain's twelve missions, as City's (see missions_run.bash): each finished through its rings,
# one timed out. Mountain is the last level, so its missions leave "TaskLock" as it was (0 here).
# Usage: missions_mountain.sh DRIFTLINE SOURCE_DIR
set -u
. "$2/tests/scripts/missions_run.bash"
run_missions missions_mountain "$1" "$2" Mountain "Mountain Missions" 0 -200 0
