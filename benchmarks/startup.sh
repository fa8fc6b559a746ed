#!/usr/bin/env bash
# Start-up of the game beside TIPP10 on one machine: builds the Release
# program, copies its program folder with one registered user, and prints,
# for the game with the dummy sound driver, the game without a sound device
# and (when installed) TIPP10 with a primed HOME: the time until the first
# screen is mapped, the CPU used until then, the peak RSS and the idle CPU.
#
#   benchmarks/startup.sh [-n ROUNDS] [-s STARTUP_SCRIPT] [-b BUILD_DIR]
#
# Memory and idle CPU do not depend on the machine's speed: three runs of
# each program give them. The time until the window is mapped does, and a
# shared machine's speed can move by a third within minutes, so the programs
# take turns, one run each per round (-n rounds, 9 by default), and each
# ratio to TIPP10 compares runs of the same round.
#
# The measuring itself is done by the shared start-up script (-s, default
# ../shared/tools/startup.sh beside the checkout, or $QUENOR_STARTUP_SCRIPT).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

runs=9
build=build-release
startup=${QUENOR_STARTUP_SCRIPT:-}
while getopts "n:s:b:h" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    s) startup=$OPTARG ;;
    b) build=$OPTARG ;;
    *) sed -n '2,17p' "$0"; exit 2 ;;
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
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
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

# The programs measured, as label, extra options and command.
labels=(quenor quenor-nosound)
options=("-e SDL_AUDIODRIVER=dummy -t ^ユーザー選択$" "-e SDL_AUDIODRIVER=none -t ^ユーザー選択$")
commands=("$folder/quenor-typing" "$folder/quenor-typing")
if command -v tipp10 >/dev/null; then
  # A HOME in which TIPP10 has run once (its first run writes its lesson
  # database) and that asks for no introduction any more.
  primed=$(bash "$startup" -n 1 -W 0 -k -m 1 -i 1 -w 150 -T "$work" -t '^(TIPP10|Introduction)$' \
    -f '^Introduction$' -- tipp10 2>&1 || true)
  seed=$(sed -n 's/.*HOME kept: //p' <<<"$primed" | head -n 1)
  rm -rf "$(sed -n 's/^# kept: //p' <<<"$primed" | head -n 1)" "$seed/.xdg-runtime"
  conf=$seed/.config/TIPP10/TIPP10.conf
  if [ -f "$conf" ]; then
    grep -q '^check_illustration=' "$conf" || sed -i '/^\[main\]/a check_illustration=false' "$conf"
  fi
  labels+=(tipp10)
  options+=("-H $seed -t ^TIPP10$")
  commands+=(tipp10)
else
  echo "== TIPP10 is not installed (apt-get install tipp10) - no side-by-side figures"
fi

measure() {  # label options command rows [extra startup options...]
  local label=$1 opts=$2 command=$3 out=$4
  shift 4
  # shellcheck disable=SC2086 # the options are words
  bash "$startup" "$@" -T /dev/shm -o "$out" -l "$label" $opts -- "$command" >/dev/null
}

memory=$work/memory.tsv
echo "== memory and idle CPU: 3 runs each"
for i in "${!labels[@]}"; do
  measure "${labels[$i]}" "${options[$i]}" "${commands[$i]}" "$memory" -n 3 -W 1
done

timing=$work/timing.tsv
echo "== time until mapped: $runs rounds, the programs taking turns"
for round in $(seq "$runs"); do
  for i in "${!labels[@]}"; do
    measure "${labels[$i]}" "${options[$i]}" "${commands[$i]}" "$timing" -n 1 -W 1 -m 1 -i 1
  done
done

median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# One column (1-based, of the shared script's rows) of the measured runs of a label.
column() { awk -F'\t' -v l="$2" -v c="$3" '$1 == l && $2 !~ /^w/ {print $c}' "$1"; }

echo "== medians"
printf '%-16s %8s %8s %9s %9s\n' program map_ms cpu_ms peak_MiB idle_ms
for label in "${labels[@]}"; do
  printf '%-16s %8s %8s %9s %9s\n' "$label" "$(column "$timing" "$label" 4 | median)" \
    "$(column "$timing" "$label" 5 | median)" \
    "$(column "$memory" "$label" 6 | awk '{print $1 / 1024}' | median)" "$(column "$memory" "$label" 9 | median)"
done
if [[ " ${labels[*]} " == *" tipp10 "* ]]; then
  echo "== ratios to TIPP10 (map time: median of the rounds' own ratios)"
  tipp_map=$(column "$timing" tipp10 4)
  tipp_rss=$(column "$memory" tipp10 6 | median)
  for label in quenor quenor-nosound; do
    map=$(paste <(column "$timing" "$label" 4) <(echo "$tipp_map") | awk '{print $1 / $2}' | median)
    rss=$(column "$memory" "$label" 6 | median | awk -v t="$tipp_rss" '{print $1 / t}')
    # Three decimals: the goals are 1.25x and 1.5x, and 1.502 must not print as 1.50.
    printf '%-16s mapped %.3fx  peak RSS %.3fx\n' "$label" "$map" "$rss"
  done
fi

echo "== per-run rows"
cat "$memory" "$timing"
