#!/bin/bash
# Every one of City's twelve missions can be finished by passing its rings in order (the car is
# put into each ring in turn) and shows the success panel; the last opens the garage's next level;
# a mission whose clock runs out shows the time-out panel. Usage: missions_city.sh DRIFTLINE SOURCE_DIR
set -u
. "$2/tests/scripts/missions_run.bash"
run_missions missions_city "$1" "$2" City "City Missions" 0 -150 2
