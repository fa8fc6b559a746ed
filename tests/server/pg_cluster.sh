#!/usr/bin/env bash
# Starts or stops a throw-away PostgreSQL cluster for the ranking server's
# storage tests: loopback only, scram-sha-256 with a random password, data in
# a fresh folder under /tmp (reachable by the postgres user even when the
# build folder is not). "start" writes STATE/conninfo; without PostgreSQL's
# server programs it writes STATE/absent instead, and the tests skip their
# PostgreSQL variant. "stop" ends the cluster and removes its folder.
# "pause" stops the database server and keeps the cluster; "resume" starts it
# again on the same port (for tests of an outage).
set -euo pipefail
action=$1
state=$2

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)

# CI runs as root, and PostgreSQL refuses to run as root.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$action" in
start)
  "$0" stop "$state"
  mkdir -p "$state"
  if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pg_ctl" ]; then
    echo "PostgreSQL server programs (initdb, pg_ctl) are not installed" > "$state/absent"
    exit 0
  fi
  dir=$(mktemp -d /tmp/quenor-pg.XXXXXX)
  printf '%s\n' "$dir" > "$state/cluster"
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$dir"
    chown postgres "$dir"
  fi
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  printf '%s\n' "$password" > "$dir/pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir/pwfile"
  chmod 600 "$dir/pwfile"
  as_owner "$bindir/initdb" -D "$dir/data" -U quenor --pwfile="$dir/pwfile" -A scram-sha-256 \
    -E UTF8 --locale=C.UTF-8 > "$dir/initdb.log" 2>&1
  rm -f "$dir/pwfile"
  # A port from the free range; try again on a clash.
  for attempt in 1 2 3 4 5; do
    port=$(( 20000 + (RANDOM % 20000) ))
    if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='$dir' -c fsync=off" start \
        > "$dir/pg_ctl.log" 2>&1; then
      printf 'host=127.0.0.1 port=%s dbname=postgres user=quenor password=%s connect_timeout=10\n' \
        "$port" "$password" > "$state/conninfo"
      printf '%s\n' "$port" > "$state/port"
      chmod 600 "$state/conninfo"
      exit 0
    fi
  done
  echo "PostgreSQL did not start; see $dir/server.log" >&2
  cat "$dir/server.log" >&2 || true
  exit 1
  ;;
pause)
  dir=$(cat "$state/cluster")
  as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop > /dev/null
  ;;
resume)
  dir=$(cat "$state/cluster")
  port=$(cat "$state/port")
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='$dir' -c fsync=off" start > /dev/null
  ;;
stop)
  if [ -f "$state/cluster" ]; then
    dir=$(cat "$state/cluster")
    case "$dir" in /tmp/quenor-pg.*) ;; *) echo "unexpected cluster folder $dir" >&2; exit 1 ;; esac
    if [ -n "$bindir" ] && [ -d "$dir/data" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop > /dev/null 2>&1 || true
    fi
    rm -rf "$dir"
  fi
  rm -rf "$state"
  ;;
*)
  echo "usage: $0 start|pause|resume|stop DIR" >&2
  exit 2
  ;;
esac
