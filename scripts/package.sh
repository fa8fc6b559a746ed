#!/usr/bin/env bash
# Builds the Debian packages quenor-typing and quenor-ranking-server into
# build-package/ (Release, installed to /usr, Debian's hardening flags) and
# checks them with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

export CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $CPPFLAGS"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
# A release build from scratch takes long on a small machine: reuse earlier
# compilations when ccache is there.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUENOR_BUILD_TESTS=OFF -DQUENOR_BUILD_BENCHMARKS=OFF "${launcher[@]}"
cmake --build build-package -j "$(nproc)"
(cd build-package && cpack -G DEB)
for deb in build-package/*.deb; do
  echo "== lintian $deb"
  lintian --info "$deb" || true
done
