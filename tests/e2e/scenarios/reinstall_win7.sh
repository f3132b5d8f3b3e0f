#!/usr/bin/env bash
# The main job on Windows 7 (the BCD path): the program checks the machine, lists the catalogue,
# downloads the chosen image from the local server with the engine and stages the hand-off that
# the restart boots into.
set -uo pipefail
SCENARIO=reinstall_win7
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../main_job.sh"
reinstall_scenario win7 win7 2 Win7_x64.GHO bcd
