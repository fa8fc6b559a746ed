#!/usr/bin/env bash
# Start-up of the game beside TIPP10 on one machine: builds the Release
# program, copies its program folder with one registered user, and prints,
# for the game with the dummy sound driver, the game without a sound device
# and (when installed) TIPP10 with a primed HOME: the time until the first
# screen is mapped, the CPU used until then, the peak RSS and the idle CPU.
#
#   benchmarks/startup.sh [-n RUNS] [-s STARTUP_SCRIPT] [-b BUILD_DIR]
#
# The measuring itself is done by the shared start-up script (-s, default
# ../shared/tools/startup.sh beside the checkout, or $QUENOR_STARTUP_SCRIPT).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

runs=7
build=build-release
startup=${QUENOR_STARTUP_SCRIPT:-}
while getopts "n:s:b:h" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    s) startup=$OPTARG ;;
    b) build=$OPTARG ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
  esac
done
if [ -z "$startup" ]; then
  for candidate in "$root/../shared/tools/startup.sh" "$root/../../shared/tools/startup.sh"; do
    if [ -f "$candidate" ]; then startup=$candidate; break; fi
  done
fi
if [ -z "$startup" ] || [ ! -f "$startup" ]; then
  echo "startup.sh: the shared start-up script was not found; pass it with -s" >&2
  exit 2
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
nice cmake --build "$build" -j "$(nproc)" --target quenor-typing program_folder >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$work/QuenorTyping
cp -a "$build/QuenorTyping" "$folder"

# One registered user, chosen last time, as a player who comes back sees it.
password=$(sed -n 's/^password=//p' "$folder/quenor.ini" | head -n 1)
password=${password//\'/\'\'}
sqlcipher "$folder/typDB.db" >/dev/null <<SQL
PRAGMA key = '$password';
INSERT INTO T20_名前 (名前) VALUES ('たろう');
UPDATE T50_KANRIMST SET PreUserID = (SELECT max([User-ID]) FROM T20_名前) WHERE KanriKey = 0;
SQL

rows=$work/rows.tsv
common=(-n "$runs" -W 1 -T /dev/shm -o "$rows")
echo "== this game (dummy sound driver)"
bash "$startup" "${common[@]}" -l "quenor" -e SDL_AUDIODRIVER=dummy -t '^ユーザー選択$' -- "$folder/quenor-typing"
echo "== this game without a sound device"
bash "$startup" "${common[@]}" -l "quenor-nosound" -e SDL_AUDIODRIVER=none -t '^ユーザー選択$' -- "$folder/quenor-typing"

if command -v tipp10 >/dev/null; then
  # A HOME in which TIPP10 has run once (its first run writes its lesson
  # database) and that asks for no introduction any more.
  primed=$(bash "$startup" -n 1 -W 0 -k -m 1 -i 1 -w 150 -T "$work" -t '^(TIPP10|Introduction)$' \
    -f '^Introduction$' -- tipp10 2>&1 || true)
  seed=$(sed -n 's/.*HOME kept: //p' <<<"$primed" | head -n 1)
  rm -rf "$(sed -n 's/^# kept: //p' <<<"$primed" | head -n 1)"
  conf=$seed/.config/TIPP10/TIPP10.conf
  if [ -f "$conf" ]; then
    grep -q '^check_illustration=' "$conf" || sed -i '/^\[main\]/a check_illustration=false' "$conf"
  fi
  echo "== TIPP10 (primed HOME)"
  bash "$startup" "${common[@]}" -l "tipp10" -H "$seed" -t '^TIPP10$' -- tipp10
else
  echo "== TIPP10 is not installed (apt-get install tipp10) - no side-by-side figures"
fi

echo "== per-run rows"
cat "$rows"
