#!/usr/bin/env bash
# The main job on Windows 7 (the BCD path): the program checks the machine, lists the
# catalogue, downloads the chosen image from the local server with the engine and stages the
# hand-off that the restart boots into.
set -uo pipefail
SCENARIO=reinstall_win7
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../main_job.sh"
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT

main_job_prefix win7 win7
start_server "$(cd "$(dirname "$0")/../../.." && pwd)/server/sample/root"
STARSAIL_INI=$(local_server_ini "$SERVER_PORT")
SHOTS=reinstall-win7
main_job_walk 2
show_staged
expect_staged_reinstall "$(cd "$(dirname "$0")/../../.." && pwd)/server/sample/root/images/Win7_x64.GHO" bcd
