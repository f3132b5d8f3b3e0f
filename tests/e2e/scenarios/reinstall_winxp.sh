#!/usr/bin/env bash
# The main job on Windows XP x64 (the boot.ini path): the program checks the machine, lists the catalogue,
# downloads the chosen image from the local server with the engine and stages the hand-off that
# the restart boots into.
set -uo pipefail
SCENARIO=reinstall_winxp
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../main_job.sh"
reinstall_scenario winxp winxp64 1 WinXP_SP3.GHO boot.ini
