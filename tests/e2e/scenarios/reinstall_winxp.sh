#!/usr/bin/env bash
# The main job on Windows XP x64 (the boot.ini path): the program checks the machine, lists the
# catalogue, downloads the chosen image from the local server with the engine and stages the
# hand-off that the restart boots into.
set -uo pipefail
SCENARIO=reinstall_winxp
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../main_job.sh"
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT

main_job_prefix winxp winxp64
start_server "$(cd "$(dirname "$0")/../../.." && pwd)/server/sample/root"
STARSAIL_INI=$(local_server_ini "$SERVER_PORT")
SHOTS=reinstall-winxp
main_job_walk 1
show_staged
expect_staged_reinstall "$(cd "$(dirname "$0")/../../.." && pwd)/server/sample/root/images/WinXP_SP3.GHO" boot.ini
