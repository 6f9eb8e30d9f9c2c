#!/usr/bin/env bash
# Builds the program and its tests with clang, AddressSanitizer (with its
# leak checker) and UndefinedBehaviorSanitizer into ${BUILD_DIR:-build}/sanitize
# and runs every test there (README, "Tests under the sanitizers").
#   scripts/sanitize.sh          (SANITIZE_TESTS=pattern: only the tests it matches)
# Every process a test starts (the test, the program, the updater) writes
# its sanitizer reports into one folder; any report fails the run, and the
# reports are printed at the end, even from a process whose exit status no
# test looks at.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}/sanitize
cxx=${CLANGXX:-clang++}
launcher=()
if command -v ccache >/dev/null; then
  base=${CCACHE_BASEDIR:-$(dirname "$top")}
  sloppy=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$base;CCACHE_NOHASHDIR=1;CCACHE_SLOPPINESS=$sloppy;ccache")
fi
# What ctest gives each test here, in seconds: the sanitizers make the
# programs several times slower than the gcc build's (its limit is 300),
# and every test program is built with this limit as its own.
timeout=600
# -O1 with line tables: the reports name file and line, and the build
# stays short.
cmake -S "$top" -B "$build" -G Ninja -DQUORLEN_SANITIZE=ON -DCMAKE_CXX_COMPILER="$cxx" \
      -DQUORLEN_TEST_TIMEOUT=$timeout \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
      "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"

reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
supp=$top/tests/support/sanitizers
# halt_on_error: the first finding ends the process with a failure; the leak
# check runs at every exit. The suppressions name third-party libraries
# only, each with its reason (tests/support/sanitizers/).
# intercept_tls_get_addr=0: clang 14's leak checker misreads glibc 2.36's
# table of thread-local blocks of libraries loaded at run time (picture
# plugins) and its tracer crashes at exit, depending on the order the tests
# ran in (fixed in later runtimes). Without the interception those blocks
# are not scanned; every other root is.
# fast_unwind_on_malloc=1, pinned: the stack kept for each allocation is
# walked by frame pointers, which our code keeps and the system's libraries
# do not, so it stops inside Qt. The library suppressions above then match
# only blocks those libraries allocate themselves; a stack unwound in full
# would also reach the GLib event loop below every slot of
# ours, and hide our own leaks. quorlen_planted_leak (tests/CMakeLists.txt)
# checks that a leak made in a slot still fails the run.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=1:intercept_tls_get_addr=0:log_path=$reports/report"
export LSAN_OPTIONS="suppressions=$supp/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/report"
export QT_QPA_PLATFORM=offscreen QT_MEDIA_BACKEND=gstreamer
cd "$build"
# Tests that load the web engine: Chromium inside it deletes objects with a
# size other than the one they were made with (its own sized deletes, in
# libQt6WebEngineCore), which AddressSanitizer can only switch off for the
# whole process. Those tests run without that one check; every other check
# stays on for them, and all other tests keep it.
web_engine_tests='^(media_club_browser_tests|main_window_video_club_tests|main_window_journey_tests)$'
# SANITIZE_TESTS (a ctest -R pattern) picks some of the tests.
mapfile -t chosen < <(ctest -N -R "${SANITIZE_TESTS:-.}" | sed -n 's/^ *Test *#[0-9]*: //p')
plain=() web=()
for name in "${chosen[@]}"; do
  if [[ $name =~ $web_engine_tests ]]; then web+=("$name"); else plain+=("$name"); fi
done
run() { # ctest on the named tests
  local IFS='|'
  ctest --output-on-failure -j "$(nproc)" --timeout $timeout -R "^($*)\$"
}
status=0
if [ ${#plain[@]} -gt 0 ]; then run "${plain[@]}" || status=$?; fi
if [ ${#web[@]} -gt 0 ]; then
  ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" run "${web[@]}" || status=$?
fi
if compgen -G "$reports/report.*" >/dev/null; then
  for report in "$reports"/report.*; do
    echo "---- sanitizer report $(basename "$report") ----"
    cat "$report"
  done
  # A long report's middle is easily lost in a log read by its two ends:
  # what each report found first (an error, the direct leaks that hold the
  # rest) is repeated here, last.
  for report in "$reports"/report.*; do
    echo "---- what $(basename "$report") found ----"
    awk '/^(==[0-9]+==ERROR|Direct leak|SUMMARY)|runtime error/ { keep = 14 }
         /^$/ { keep = 0 }
         keep > 0 { print; keep-- }' "$report" | head -n 80
  done
  echo "The sanitizers reported the findings above." >&2
  status=1
fi
exit $status
