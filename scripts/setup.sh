#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested.
# Safe to run again: only missing packages are installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format ccache
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libqt6opengl6-dev libgl-dev
  libsqlcipher-dev sqlcipher sqlite3
  libpulse-dev libasound2-dev libsamplerate0-dev libpipewire-0.3-dev libsndio-dev
  timgm6mb-soundfont fluidsynth libfluidsynth-dev
  libcurl4-openssl-dev libssl-dev
  espeak-ng sox libsox-fmt-all
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth openbox xdotool imagemagick poppler-utils
  fonts-noto-cjk fonts-dejavu-core qt6-translations-l10n
  libsodium-dev libcpp-httplib-dev
  libsqlite3-dev libpqxx-dev postgresql wrk curl
  desktop-file-utils appstream lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: not root. Run this once, then start again:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# A fresh machine has no package lists yet; an install that cannot find a
# package gets one more chance after an update.
if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e lock -e partial)" ]; then
  apt-get update
fi
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
