#!/usr/bin/env bash
# Runs nginx over a catalogue folder without installing anything: a private prefix in a temporary
# folder, the site rendered by generate.py, on a loopback port. For development, the tests and the
# benchmarks; it takes starsail-server's options, so either can be started the same way.
#
#   server/nginx/serve.sh [--root DIR] [--keys FILE] [--listen ADDRESS:PORT] [--public-url URL]
#                         [--workers N] [--limit-rate BYTES] [--access-log FILE]
#
# Port 0 picks a free port. Once nginx answers it prints "starsail-nginx: serving DIR on
# http://ADDRESS:PORT/" on stderr and runs until it gets SIGTERM or SIGINT. --limit-rate caps
# each request's rate (nginx's limit_rate); --access-log writes one line per request: status,
# body bytes sent, the Range header, the Referer header, the request line. Started by root,
# nginx runs as nobody, so DIR must be readable by everyone. A bad option ends it with exit
# code 2; an nginx that does not start, with 1.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
SAMPLE="$HERE/../sample"
NGINX=${NGINX:-$(command -v nginx || echo /usr/sbin/nginx)}

root=$SAMPLE/root keys=$SAMPLE/keys.txt listen=127.0.0.1:8080 public_url="" workers=1 limit_rate=0 access_log=""
usage() { sed -n '5,6p' "$0" | sed 's/^# *//' >&2; exit 2; }
while [ $# -gt 0 ]; do
  option=$1 value=${2:-}
  case "$option" in
    --*=*) value=${option#*=} option=${option%%=*} ;;
    --root|--keys|--listen|--public-url|--workers|--limit-rate|--access-log) [ $# -ge 2 ] || usage; shift ;;
    *) usage ;;
  esac
  shift
  case "$option" in
    --root) root=$value ;;
    --keys) keys=$value ;;
    --listen) listen=$value ;;
    --public-url) public_url=$value ;;
    --workers) workers=$value ;;
    --limit-rate) limit_rate=$value ;;
    --access-log) access_log=$(realpath -m "$value") ;;
    *) usage ;;
  esac
done
[[ "$listen" =~ ^(.+):([0-9]+)$ ]] || { echo "starsail-nginx: --listen expects ADDRESS:PORT, not $listen" >&2; exit 2; }
host=${BASH_REMATCH[1]} port=${BASH_REMATCH[2]}
[ -x "$NGINX" ] || { echo "starsail-nginx: no nginx at $NGINX (./x deps installs nginx-light)" >&2; exit 1; }
[ -d "$root" ] || { echo "starsail-nginx: root folder not found: $root" >&2; exit 2; }
root=$(realpath "$root")

prefix=$(mktemp -d "${TMPDIR:-/tmp}/starsail-nginx.XXXXXX")
nginx_pid=""
finish() {
  if [ -n "$nginx_pid" ]; then kill -TERM "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$prefix"
}
trap finish EXIT
trap 'exit 0' TERM INT
mkdir -p "$prefix/temp"

# nginx started by root would hand its workers to nobody anyway; the whole server runs as nobody.
as_server=()
if [ "$(id -u)" = 0 ]; then
  as_server=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
  if [ -n "$access_log" ]; then : >"$access_log"; chown nobody "$access_log"; fi
  "${as_server[@]}" test -r "$root" -a -x "$root" ||
    { echo "starsail-nginx: nginx runs as nobody, which cannot read $root" >&2; exit 2; }
fi

# Below the range the system hands out for outgoing connections; a port in use is simply retried.
any_port() { shuf -i 20000-32767 -n 1; }

# The whole nginx configuration: the rendered site inside an http block of our own.
write_config() {  # PORT
  local log_line="access_log off;"
  [ -z "$access_log" ] || log_line="log_format starsail '\$status \$body_bytes_sent \"\$http_range\" \"\$http_referer\" \"\$request\"'; access_log $access_log starsail;"
  python3 "$HERE/generate.py" --keys "$keys" --root "$root" --public-url "${public_url:-http://$host:$1}" \
    --map "$prefix/keys.map" --site "$prefix/starsail.conf" --listen "$host:$1" || exit 2
  cat >"$prefix/nginx.conf" <<EOF
daemon off;
worker_processes $workers;
pid $prefix/nginx.pid;
error_log $prefix/error.log warn;
events { worker_connections 4096; }
http {
  client_body_temp_path $prefix/temp/body;
  proxy_temp_path $prefix/temp/proxy;
  fastcgi_temp_path $prefix/temp/fastcgi;
  uwsgi_temp_path $prefix/temp/uwsgi;
  scgi_temp_path $prefix/temp/scgi;
  $log_line
  limit_rate $limit_rate;
  include $prefix/starsail.conf;
}
EOF
}

for _ in $(seq 20); do
  try_port=$port
  [ "$port" != 0 ] || try_port=$(any_port)
  write_config "$try_port"
  : >"$prefix/error.log"
  rm -f "$prefix/nginx.pid"
  [ ${#as_server[@]} = 0 ] || chown -R nobody "$prefix"
  "${as_server[@]}" "$NGINX" -p "$prefix" -c "$prefix/nginx.conf" -e "$prefix/error.log" &
  nginx_pid=$!
  # nginx writes its pid file once it has bound its port.
  until [ -s "$prefix/nginx.pid" ] || ! kill -0 "$nginx_pid" 2>/dev/null; do sleep 0.05; done
  if kill -0 "$nginx_pid" 2>/dev/null; then
    echo "starsail-nginx: serving $root on http://$host:$try_port/" >&2
    wait "$nginx_pid" || true
    nginx_pid=""
    exit 1
  fi
  wait "$nginx_pid" || true
  nginx_pid=""
  if [ "$port" = 0 ] && grep -q 'Address already in use' "$prefix/error.log"; then continue; fi
  echo "starsail-nginx: nginx did not start:" >&2
  cat "$prefix/error.log" >&2
  exit 1
done
echo "starsail-nginx: no free port found" >&2
exit 1
