#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
# A short, fixed-length fuzzing run of the catalogue parser (clang's
# libFuzzer with address and undefined-behaviour checks).
bash "$top/scripts/fuzz-catalogue.sh" "${FUZZ_SECONDS:-30}"
cd "${BUILD_DIR:-$top/build}"
export QT_QPA_PLATFORM=offscreen QT_MEDIA_BACKEND=gstreamer
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
