# shellcheck shell=bash
# The report: a line per download as it ends, and the summary table with the goals at the end.

SUMMARY=()

heading() { printf '\n%s\n' "$*"; }

# A download's line. Usage: report_download TOOL CONNECTIONS SECONDS BYTES [NOTE]
report_download() {
  printf '  %-8s %2s conn  %8.3f s  %-14s %s\n' "$1" "$2" "$3" "$(rate "$4" "$3")" "${5:-}"
}

# Usage: summary_row MEASURE FIGURE GOAL MEETS ("-" where there is no goal)
summary_row() { SUMMARY+=("$(printf '%-40s %-26s %-12s %s' "$@")"); }

print_summary() {
  heading "Summary (figures of this run; goals are aims, not pass marks)"
  printf '%-40s %-26s %-12s %s\n' measure figure goal meets
  printf '%s\n' "${SUMMARY[@]}"
}
