#!/usr/bin/env bash
# The main job on the System Reserved layout (the boot manager and its store on S:, C: holding
# Windows only): the check passes with S: as the active partition, the image downloads, and the
# hand-off files and the boot entry go to S:, the partition the machine starts from; diskpart
# never runs and the active partition stays where it is.
set -uo pipefail
SCENARIO=reinstall_sysres
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../handoff_runner/scenario_lib.sh"
. "$(dirname "$0")/../main_job.sh"
. "$(dirname "$0")/../system_reserved_lib.sh"
trap 'stop_server; /usr/lib/wine/wineserver -k >/dev/null 2>&1' EXIT
handoff_prefix sysres win7
system_reserved_drive
start_server "$SAMPLE_ROOT"
STARSAIL_INI=$(local_server_ini "$SERVER_PORT")
SHOTS=$SCENARIO
main_job_walk 2
show_staged
expect_same "the downloaded image" "$D/Win7_x64.GHO" "$SAMPLE_ROOT/images/Win7_x64.GHO"
grep -q 'src="1:2:\\Win7_x64.GHO":1,dst=1:1 ' "$S/dos.txt" || die "dos.txt: $(tr -d '\r' <"$S/dos.txt")"
expect_staged_on_system_reserved
recorded | grep -q '/bootsequence' || die "the entry does not boot once: $(recorded)"
