#!/usr/bin/env bash
# Installs what is missing, builds VXQ-NEWS and starts the desktop program.
# Arguments are passed to vxqnews (the path of a settings file, or nothing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh xdg-utils  # xdg-open: the preset editor and browser, and the manual
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXQ_BUILD_TESTS=OFF \
  -DVXQ_BUILD_BENCH=OFF >/dev/null
cmake --build build
exec build/vxqnews "$@"
