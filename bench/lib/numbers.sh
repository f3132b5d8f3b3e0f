# shellcheck shell=bash
# Arithmetic on decimal figures for the report (bash itself counts in integers only).

# Seconds from START (an EPOCHREALTIME) to now.
seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
# The byte counts in MiB, one after the other.
mibs() { local b texts=(); for b in "$@"; do texts+=("$(mib "$b")"); done; (IFS=/; echo "${texts[*]}"); }
size_text() { numfmt --to=iec-i --suffix=B "$1"; }
# MiB/s for BYTES in SECONDS.
rate() { awk -v b="$1" -v s="$2" 'BEGIN { printf "%.1f MiB/s", b / 1048576 / s }'; }
# How many times faster A is than B, from their seconds for the same bytes.
speedup() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", b / a }'; }
# "yes" when FIGURE OP LIMIT holds (op: >= or <).
meets() { awk -v f="${1%x}" -v l="$3" "BEGIN { print (f $2 l) ? \"yes\" : \"no\" }"; }
# The smallest of the figures.
least() { printf '%s\n' "$@" | sort -g | head -n1; }
# The middle of the figures (the lower middle of an even count).
median() { printf '%s\n' "$@" | sort -g | sed -n "$(( ($# + 1) / 2 ))p"; }
