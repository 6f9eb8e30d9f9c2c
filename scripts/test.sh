#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once in
# the build of gcc, then again built with clang and the address, leak and
# undefined-behaviour sanitizers (scripts/sanitize.sh), where any report
# fails the run. Every half runs whatever became of the one before, so
# that a second fault is never hidden behind the first; the run fails at
# the end, with a short summary of each half.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
bash "$top/scripts/install-deps.sh" || exit 1
mkdir -p "$build"

# The names of the tests that failed in a ctest run's output, or where to
# look when none failed (the build or the script stopped first).
failed_tests() {
  local names
  names=$(sed -n 's/^[[:space:]]*[0-9]\+ - \([^ ]*\) (.*)$/\1/p' "$1" | sort -u | paste -sd ' ' -)
  echo "${names:-see $1}"
}

gcc_result=passed
if ! bash "$top/scripts/build.sh"; then
  gcc_result="FAILED: the build did not end"
fi

# A short, fixed-length fuzzing run of the catalogue parser (clang's
# libFuzzer with address and undefined-behaviour checks). Its chatter goes
# to a log; a crash prints the log's end.
fuzz_result=passed
echo "Fuzzing the catalogue parser for ${FUZZ_SECONDS:-30} s (log: $build/fuzz-catalogue.log)"
if ! bash "$top/scripts/fuzz-catalogue.sh" "${FUZZ_SECONDS:-30}" >"$build/fuzz-catalogue.log" 2>&1; then
  tail -n 60 "$build/fuzz-catalogue.log"
  fuzz_result="FAILED: did not build, found a crash or could not keep its corpus ($build/fuzz-catalogue.log)"
fi

if [ "$gcc_result" = passed ]; then
  gcc_log=$build/test-gcc.log
  if ! (
    cd "$build"
    export QT_QPA_PLATFORM=offscreen QT_MEDIA_BACKEND=gstreamer
    ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
  ) 2>&1 | tee "$gcc_log"; then
    gcc_result="FAILED: $(failed_tests "$gcc_log")"
  fi
fi

echo "Building and running the tests under the sanitizers ($build/sanitize)"
sanitize_log=$build/test-sanitize.log
sanitize_result=passed
if ! bash "$top/scripts/sanitize.sh" 2>&1 | tee "$sanitize_log"; then
  sanitize_result="FAILED: $(failed_tests "$sanitize_log")"
  if grep -q '^The sanitizers reported the findings above' "$sanitize_log"; then
    sanitize_result+=" (sanitizer reports: $(grep -c '^---- sanitizer report' "$sanitize_log"))"
  fi
fi

echo
echo "==== Summary ===="
echo "gcc build and tests:       $gcc_result"
echo "catalogue fuzzer:          $fuzz_result"
echo "sanitizer build and tests: $sanitize_result"
[ "$gcc_result" = passed ] && [ "$fuzz_result" = passed ] && [ "$sanitize_result" = passed ]
