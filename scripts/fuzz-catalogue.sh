#!/usr/bin/env bash
# Fuzzes the INI text parser and the catalogue load with libFuzzer (clang,
# AddressSanitizer and UndefinedBehaviorSanitizer) for a bounded time.
#   scripts/fuzz-catalogue.sh [seconds]      (default 60)
# The seed corpus is tests/foundation/catalogue/data and fuzz-regressions.
# A crash is written to $FUZZ_DIR/crash-*; fix it, then add that file to
# tests/foundation/catalogue/fuzz-regressions/ so the test build keeps
# replaying it (ctest foundation_catalogue_fuzz_tests).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
work=${FUZZ_DIR:-/tmp/quorlen-fuzz-catalogue}
cxx=${CLANGXX:-clang++}
mkdir -p "$work/corpus"

# The fuzzer is built by CMake from the core's own source list (top
# CMakeLists.txt, QUORLEN_FUZZ_CATALOGUE), in a build folder of its own
# beside the main build that later runs reuse.
fuzz_build=${BUILD_DIR:-$top/build}/fuzz-catalogue
launcher=()
if command -v ccache >/dev/null; then
  base=${CCACHE_BASEDIR:-$(dirname "$top")}
  launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$base;CCACHE_NOHASHDIR=1;ccache")
fi
echo "building $fuzz_build/fuzz_catalogue"
cmake -S "$top" -B "$fuzz_build" -G Ninja -DQUORLEN_FUZZ_CATALOGUE=ON \
      -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      "${launcher[@]}" >/dev/null
cmake --build "$fuzz_build" --target fuzz_catalogue -j "$(nproc)"

echo "fuzzing for $seconds s"
cd "$work"
# Leak checking stays on (libFuzzer checks after each input that freed
# less than it allocated): a load or a save that leaks is a finding like a
# crash, written as leak-*.
"$fuzz_build/fuzz_catalogue" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$work/" -print_final_stats=1 \
    "$work/corpus" "$top/tests/foundation/catalogue/data" \
    "$top/tests/foundation/catalogue/fuzz-regressions"
