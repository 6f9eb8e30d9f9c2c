#!/usr/bin/env bash
# Fuzzes the INI text parser and the catalogue load with libFuzzer (clang,
# AddressSanitizer and UndefinedBehaviorSanitizer) for a bounded time.
#   scripts/fuzz-catalogue.sh [seconds]      (default 60)
# The seed corpus is in the tree: tests/foundation/catalogue/fuzz_seeds,
# data and fuzz-regressions. Each run starts its working corpus afresh from
# those seeds, in $FUZZ_DIR (default build/fuzz-catalogue/run), so that what
# a run reaches never depends on the runs before it on this machine; an
# input worth keeping goes into fuzz_seeds. A working folder that cannot be
# written fails the run: libFuzzer would go on without keeping anything.
# A crash is written to $FUZZ_DIR/crash-*; fix it, then add that file to
# tests/foundation/catalogue/fuzz-regressions/ so the test build keeps
# replaying it (ctest foundation_catalogue_fuzz_tests).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
fuzz_build=${BUILD_DIR:-$top/build}/fuzz-catalogue
work=${FUZZ_DIR:-$fuzz_build/run}
cxx=${CLANGXX:-clang++}
seeds=$top/tests/foundation/catalogue
probe=$work/corpus/.writable
if ! rm -rf "$work/corpus" || ! mkdir -p "$work/corpus" || ! : >"$probe" || ! rm -f "$probe"; then
  echo "the fuzzer's working folder $work/corpus cannot be written" >&2
  exit 1
fi

# The fuzzer is built by CMake from the core's own source list (top
# CMakeLists.txt, QUORLEN_FUZZ_CATALOGUE), in a build folder of its own
# beside the main build that later runs reuse.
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
    "$work/corpus" "$seeds/fuzz_seeds" "$seeds/data" "$seeds/fuzz-regressions" 2>&1 |
  tee "$work/fuzz.log"
# Each input that reached new code ("NEW") is written into the first
# folder; none there then means the folder stopped taking them (a disk gone
# full or read-only meanwhile), which libFuzzer does not notice.
found=$(grep -cE '^#[0-9]+[[:space:]]+NEW' "$work/fuzz.log" || true)
kept=$(find "$work/corpus" -type f | wc -l)
if [ "$found" -gt 0 ] && [ "$kept" -eq 0 ]; then
  echo "the fuzzer found $found new inputs and kept none in $work/corpus" >&2
  exit 1
fi
echo "the fuzzer found $found new inputs; $kept kept in $work/corpus"
