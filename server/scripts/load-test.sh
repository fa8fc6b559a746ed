#!/usr/bin/env bash
# Bounded load test of the ranking server on loopback (127.0.0.1 only):
# starts the server on a free port with a fresh SQLite database, registers
# LOAD_USERS users, then lets wrk post valid results for DURATION seconds
# (at most 60) and prints requests per second, refusals and latencies.
#
#   server/scripts/load-test.sh [path/to/quenor-ranking-server] [DURATION]
#
# LOAD_CONNECTIONS sets wrk's connections (default 16); LOAD_SLOW=1000 holds
# that many slow, never-finished requests open meanwhile (slow-clients.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../../build/server/quenor-ranking-server}
duration=${2:-20}
connections=${LOAD_CONNECTIONS:-16}
threads=${LOAD_THREADS:-32}
export LOAD_USERS=${LOAD_USERS:-16}
export LOAD_PASSWORD=load-pass-1

if [ "$duration" -gt 60 ]; then duration=60; fi
command -v wrk > /dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 1; }
[ -x "$binary" ] || { echo "no server program at $binary: build the target quenor-ranking-server" >&2; exit 1; }

work=$(mktemp -d /tmp/quenor-load.XXXXXX)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2> /dev/null || true; wait "$server_pid" 2> /dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$binary" --listen 127.0.0.1 --port 0 --print-port --quiet --threads "$threads" \
  --database "$work/ranking.db" > "$work/port" 2> "$work/server.log" &
server_pid=$!
for _ in $(seq 1 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -n 1 "$work/port")
[ -n "$port" ] || { echo "the server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
url=http://127.0.0.1:$port

echo "server on $url; registering $LOAD_USERS users (one Argon2 hash each)"
for i in $(seq 1 "$LOAD_USERS"); do
  name=$(printf 'load%02d' "$i")
  curl -sf --max-time 30 -o /dev/null -H "Origin: $url" \
    --data "ctlID=$name&ctlPass=$LOAD_PASSWORD&ctlPass2=$LOAD_PASSWORD" "$url/typing/newuser.asp"
done
# One result each first: the first check of a password is the slow one.
enc() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n' | sed 's/\(..\)/%\1/g'; }
for i in $(seq 1 "$LOAD_USERS"); do
  name=$(printf 'load%02d' "$i")
  reply=$(curl -sf --max-time 30 --data "UserName=$(enc "$name")&Password=$(enc "$LOAD_PASSWORD")&Date=$(enc 2026/12/01)&AllLetters=$(enc 100)&InputLetters=$(enc 100)&AllWords=$(enc 20)&InputWords=$(enc 20)&MissLetters=$(enc 0)&MissWords=$(enc 0)&CorrectLetters=$(enc 100)&CorrectWords=$(enc 100)&LPerSecond=$(enc 1.666667)&WPerMinute=$(enc 20)&FastKey=$(enc a)&LateKey=$(enc SPACE)&SurplusKey=$(enc 0)&Type=%92%50%8C%EA&AllTime=$(enc 60)&Level=$(enc 1)&Clear=$(enc clear)&Score=$(enc 500)" "$url/typing/regist.asp")
  case "$reply" in OK:*) ;; *) echo "warm-up submission refused: $reply" >&2; exit 1 ;; esac
done

slow_pid=
if [ "${LOAD_SLOW:-0}" -gt 0 ]; then
  echo "holding $LOAD_SLOW slow connections open meanwhile"
  python3 "$here/slow-clients.py" "$port" "$LOAD_SLOW" $((duration + 5)) &
  slow_pid=$!
  sleep 3
fi
echo "posting for ${duration}s with $connections connections"
timeout $((duration + 30)) wrk -t2 -c"$connections" -d"${duration}s" --timeout 5s -s "$here/load-post.lua" \
  "$url/typing/regist.asp" | tee "$work/wrk.out"
[ -n "$slow_pid" ] && wait "$slow_pid"
line=$(grep '^LOAD ' "$work/wrk.out")
rows=$(sqlite3 "$work/ranking.db" 'SELECT COUNT(*) FROM results' 2> /dev/null || echo "?")
echo "stored best results: $rows"
case "$line" in *"not_ok=0 socket_errors=0 "*) echo "load test: no errors" ;; *) echo "load test: errors" >&2; exit 1 ;; esac
