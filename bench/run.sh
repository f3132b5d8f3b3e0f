#!/usr/bin/env bash
# ./x bench: our download engine beside aria2c and curl, side by side on loopback in one run,
# the engine beside aria2c over an emulated internet link, the catalogue load with a delay on
# every request, a crowd of engines at once against nginx and starsail-server, and the
# description of a large WIM image; and the program's first complete paint under Wine.
# It prints figures and ratios with the goals next to them; a timing never fails it.
# Sizes and rates come from the environment: see bench/lib/settings.sh (BENCH_QUICK=1 for a
# short run).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD=$ROOT/build/native
cd "$ROOT"

for part in lib/settings lib/numbers lib/servers lib/clients lib/report \
            parts/large_file parts/throttled parts/resume parts/memory parts/overfetch \
            parts/split_floor parts/image_digest parts/digest_wait parts/catalogue parts/link parts/crowd parts/wim_description parts/first_paint; do
  # shellcheck source=/dev/null
  source "$ROOT/bench/$part.sh"
done

cmake --preset native >/dev/null
cmake --build "$BUILD" --target xldl starsail-server engine_fetch catalogue_load sha256_file wim_description -j2 >/dev/null

WORK=$(mktemp -d "${TMPDIR:-/tmp}/starsail-bench.XXXXXX")
trap 'stop_servers; rm -rf "$WORK"' EXIT
export TMPDIR=$WORK  # engine_fetch stages the engine with its settings here
OUT=$WORK/out
mkdir -p "$WORK/root"

echo "StarSail download engine benchmarks: $CONNECTIONS connections, loopback, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "engine: $BUILD/engine/libxldl.so; $(aria2c --version | head -n1); $(curl --version | head -n1 | cut -d' ' -f1-2)"
echo "work folder: $WORK (TMPDIR chooses the file system)"
if [ "${BENCH_QUICK:-0}" = 1 ]; then echo "quick run: the sizes are too small to judge the goals by"; fi
start_starsail_server "$WORK/root"
for part in $PARTS; do "bench_$part"; done
print_summary
