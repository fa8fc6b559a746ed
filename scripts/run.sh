#!/usr/bin/env bash
# Set up, build (Release), make the program folder and start the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENOR_BUILD_TESTS=OFF -DQUENOR_BUILD_BENCHMARKS=OFF
cmake --build build-release -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display to show the game on." >&2
  echo "Start it inside a virtual display instead:" >&2
  echo "  xvfb-run -a -s '-screen 0 1024x768x24' scripts/run.sh" >&2
  exit 1
fi
exec build-release/QuenorTyping/quenor-typing "$@"
