# shellcheck shell=bash
# The benchmark settings, from the environment (sizes take K, M, G suffixes, powers of 1024).
# BENCH_QUICK=1 makes every default small, for a run of a minute or so.

bytes_of() { numfmt --from=iec "$1"; }

if [ "${BENCH_QUICK:-0}" = 1 ]; then
  default_large=128M default_throttle=8M default_resume=192M default_memory=256M default_digest=128M default_digest_wait=128M default_rounds=1
  default_crowd_clients=10 default_crowd_size=16M default_link=32M
else
  default_large=1G default_throttle=64M default_resume=1G default_memory=4G default_digest=1G default_digest_wait=1G default_rounds=3
  default_crowd_clients=50 default_crowd_size=64M default_link=128M
fi

CONNECTIONS=${BENCH_CONNECTIONS:-8}                             # engine and aria2c (1..16)
LARGE_SIZE=$(bytes_of "${BENCH_LARGE_SIZE:-$default_large}")       # 1. file on disk
ROUNDS=${BENCH_ROUNDS:-$default_rounds}                          # 1. runs per tool; the best counts
THROTTLE_SIZE=$(bytes_of "${BENCH_THROTTLE_SIZE:-$default_throttle}")  # 2. throttled server
THROTTLE_RATE=$(bytes_of "${BENCH_THROTTLE_RATE:-2M}")             # 2. and 3. bytes/s per connection
RESUME_SIZE=$(bytes_of "${BENCH_RESUME_SIZE:-$default_resume}")    # 3. resume after a kill
MEMORY_SIZE=$(bytes_of "${BENCH_MEMORY_SIZE:-$default_memory}")    # 4. peak memory
DIGEST_SIZE=$(bytes_of "${BENCH_DIGEST_SIZE:-$default_digest}")    # image digest
DIGEST_WAIT_SIZE=$(bytes_of "${BENCH_DIGEST_WAIT_SIZE:-$default_digest_wait}")  # 5b. wait after the last byte
SPLIT_FLOORS=${BENCH_SPLIT_FLOORS:-256 1024 4096}                # 6. min_segment_kib values to compare
SPLIT_DELAY=${BENCH_SPLIT_DELAY:-0.05}                           # 6. seconds before each answer
CROWD_CLIENTS=${BENCH_CROWD_CLIENTS:-$default_crowd_clients}      # 9. engines downloading at once
CROWD_SIZE=$(bytes_of "${BENCH_CROWD_SIZE:-$default_crowd_size}")  # 9. the image they all fetch
CROWD_SERVERS=${BENCH_CROWD_SERVERS:-nginx starsail-server}      # 9. served by these, one after the other
LINK_SIZE=$(bytes_of "${BENCH_LINK_SIZE:-$default_link}")         # 8. file over the emulated link
LINK_RTTS=${BENCH_LINK_RTTS:-0.1 0.3}                            # 8. round trips in seconds, one run each
LINK_CONN_RATE=$(bytes_of "${BENCH_LINK_CONN_RATE:-2M}")          # 8. bytes/s per connection
LINK_LINE_RATE=${BENCH_LINK_LINE_RATE:-12500000}                 # 8. bytes/s of the shared line (100 Mbit/s)
LINK_KILLS=${BENCH_LINK_KILLS:-$default_rounds}                  # 8. kills at half way per tool; the median counts
PARTS=${BENCH_PARTS:-large_file throttled resume memory overfetch split_floor image_digest digest_wait catalogue link crowd wim_description first_paint}  # which of them, in order
FETCH_TIMEOUT=${BENCH_TIMEOUT:-1800}                            # seconds for any one download
