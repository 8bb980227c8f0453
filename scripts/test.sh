#!/usr/bin/env bash
# Installs what is missing, builds VXQ-NEWS with its tests and runs the whole suite.
# BUILD_DIR and CMAKE_ARGS choose another build (the sanitizer run of CI uses them).
set -euo pipefail
cd "$(dirname "$0")/.."
# The real BBS of the end-to-end tests, its serial line, the soundcard modems of the radio
# tests, the browser of the web page's tests, and the package checks.
scripts/deps.sh fbb socat direwolf libasound2-plugins chromium chromium-driver python3-selenium \
  lintian desktop-file-utils appstream dpkg-dev man-db
build=${BUILD_DIR:-build-test}
jobs=${JOBS:-$(nproc)}
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug} ${CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600
