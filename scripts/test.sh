#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once in
# the build of gcc, then again built with clang and the address, leak and
# undefined-behaviour sanitizers (scripts/sanitize.sh), where any report
# fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
# A short, fixed-length fuzzing run of the catalogue parser (clang's
# libFuzzer with address and undefined-behaviour checks). Its chatter goes
# to a log; a crash prints the log's end and fails the run.
echo "Fuzzing the catalogue parser for ${FUZZ_SECONDS:-30} s (log: $build/fuzz-catalogue.log)"
if ! bash "$top/scripts/fuzz-catalogue.sh" "${FUZZ_SECONDS:-30}" >"$build/fuzz-catalogue.log" 2>&1; then
  tail -n 60 "$build/fuzz-catalogue.log"
  echo "The catalogue fuzzer did not build, or found a crash (see above)." >&2
  exit 1
fi
(
  cd "$build"
  export QT_QPA_PLATFORM=offscreen QT_MEDIA_BACKEND=gstreamer
  ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
)
echo "Building and running the tests under the sanitizers ($build/sanitize)"
bash "$top/scripts/sanitize.sh"
