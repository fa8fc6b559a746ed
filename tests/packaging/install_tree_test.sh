#!/usr/bin/env bash
# install_tree_test.sh <build dir>
# Installs the build into a temporary prefix and checks what a desktop and a
# player get from it. Every failed check is listed; the exit code says
# whether any failed.
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

# --- the files -------------------------------------------------------------
share=$prefix/share/quenor-typing
for f in bin/quenor-typing lib/quenor-typing/quenor-typing bin/quenor-ranking-server; do
  [ -x "$prefix/$f" ] || fail "$f is not an installed executable"
done
# The game's own SDL_mixer and SDL beside the executable: the executable
# finds the mixer through its run path, the mixer finds SDL through its own.
for f in libSDL2_mixer-2.0.so.0 libSDL2-2.0.so.0; do
  [ -f "$prefix/lib/quenor-typing/$f" ] || fail "lib/quenor-typing/$f is missing"
done
for f in quenor-typing libSDL2_mixer-2.0.so.0; do
  runpath=$(readelf -d "$prefix/lib/quenor-typing/$f" | sed -n 's/.*Library runpath: \[\(.*\)\]/\1/p')
  [ "$runpath" = '$ORIGIN' ] || fail "the run path of $f is '$runpath', not \$ORIGIN"
done
for f in data/VERSION data/quenor.ini data/T10_RANDAM.txt data/T11_WORD.txt data/T12_STORY.txt \
         data/T40_TIMEOUT.txt; do
  [ -f "$share/$f" ] || fail "share/quenor-typing/$f is missing"
done
# Every picture and sound of the build's program folder is installed.
for dir in SOUND pic; do
  built=$(cd "$build/QuenorTyping" && find "$dir" -type f | sort)
  installed=$(cd "$share" && find "$dir" -type f | sort)
  [ -n "$built" ] || fail "the build has no $dir files"
  [ "$built" = "$installed" ] || fail "share/quenor-typing/$dir differs from the build's: $(diff <(echo "$built") <(echo "$installed") | head -5)"
done
# A player's own files are never installed: they are made per user.
for f in typDB.db quenor.ini; do
  found=$(find "$prefix" -name "$f" ! -path "*/data/*")
  [ -z "$found" ] || fail "a player's file is installed: $found"
done
for f in lib/systemd/system/quenor-ranking-server.service etc/default/quenor-ranking-server \
         share/man/man6/quenor-typing.6.gz share/man/man1/quenor-ranking-server.1.gz \
         share/doc/quenor-typing/copyright share/doc/quenor-typing/changelog.Debian.gz \
         share/doc/quenor-ranking-server/copyright share/doc/quenor-ranking-server/changelog.Debian.gz; do
  [ -f "$prefix/$f" ] || fail "$f is missing"
done

# --- desktop entry, icons, AppStream metadata -------------------------------
desktop=$prefix/share/applications/jp.quenor.QuenorTyping.desktop
metainfo=$prefix/share/metainfo/jp.quenor.QuenorTyping.metainfo.xml
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  grep -q '^Name\[ja\]=' "$desktop" || fail "no Japanese name"
  grep -q '^Comment\[ja\]=' "$desktop" || fail "no Japanese comment"
  grep -qx 'Categories=Game;Education;' "$desktop" || fail "categories are not Game;Education;"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is not in bin/"
else
  fail "no desktop entry"
  icon=quenor-typing
fi
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ -f "$png" ]; then
    dims=$(identify -format '%wx%h' "$png")
    [ "$dims" = "${size}x${size}" ] || fail "$png is $dims"
  else
    fail "icon ${size}x${size} is missing"
  fi
done
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
else
  fail "no AppStream metadata"
fi

# --- the installed game in a temporary home ---------------------------------
# --paths names the installed data folder and the player's folder.
home=$work/home
mkdir -p "$home"
paths=$(env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/quenor-typing" --paths)
echo "$paths"
grep -q "^mode: *installed" <<<"$paths" || fail "--paths does not say installed"
grep -qx "program data: *$share" <<<"$paths" || fail "--paths names another program data folder"
grep -qx "database: *$home/.local/share/quenor-typing/typDB.db" <<<"$paths" || fail "--paths names another database"

# The first start makes the player's database, keyed with the password of
# the player's own settings (written from the defaults when absent).
# Running and not yet a zombie (an ended child stays one until waited for).
alive() { ps -o stat= -p "$1" | grep -qv Z; }
first_start() {  # <home> <XDG_DATA_HOME>: waits for the database, ends the game
  local db=$2/quenor-typing/typDB.db
  HOME=$1 XDG_DATA_HOME=$2 "$prefix/bin/quenor-typing" >"$work/game.log" 2>&1 &
  game_pid=$!
  for _ in $(seq 600); do
    [ -s "$db" ] && sqlite_ready "$db" "$3" && break
    alive "$game_pid" || break
    sleep 0.1
  done
  # A desktop session ends its programs with SIGTERM (logout, shutdown).
  kill -TERM "$game_pid" 2>/dev/null
  for _ in $(seq 100); do
    alive "$game_pid" || break
    sleep 0.1
  done
  if alive "$game_pid"; then
    fail "the game does not end on SIGTERM"
    kill -KILL "$game_pid"
  fi
  wait "$game_pid" 2>/dev/null
  game_pid=
}
# Reads the word table through the key; fails with any other key.
sqlite_ready() {
  local quoted=${2//\'/\'\'}
  [ "$(printf "PRAGMA key='%s';\nSELECT COUNT(*) > 0 FROM T11_WORD;\n" "$quoted" | sqlcipher "$1" 2>/dev/null | tail -1)" = 1 ]
}

for case in own-password default-password; do
  home=$work/$case
  xdg=$home/xdg
  mkdir -p "$xdg/quenor-typing"
  if [ "$case" = own-password ]; then
    password="s3cret'pw"
    printf '[database]\npassword="%s"\n' "$password" >"$xdg/quenor-typing/quenor.ini"
  else
    password=$(sed -n 's/^password=//p' "$share/data/quenor.ini")
  fi
  first_start "$home" "$xdg" "$password"
  db=$xdg/quenor-typing/typDB.db
  if [ ! -s "$db" ]; then
    fail "$case: no database under XDG_DATA_HOME"; cat "$work/game.log"; continue
  fi
  sqlite_ready "$db" "$password" || fail "$case: the database does not open with the settings' password"
  sqlite_ready "$db" "not-$password" && fail "$case: the database opens with a wrong password"
  grep -q "^password=" "$xdg/quenor-typing/quenor.ini" || fail "$case: no settings file"
  [ -e "$home/.local/share/quenor-typing" ] && fail "$case: data written outside XDG_DATA_HOME"
done
[ -z "$(find "$prefix" -name typDB.db)" ] || fail "the game wrote a database into the install prefix"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "install tree ok"
