#!/usr/bin/env bash
# Passes when the leak planted in a slot by `quorlen_planted_leak MODE` fails
# its run and is reported under the sanitizer settings scripts/sanitize.sh
# exports (ASAN_OPTIONS, LSAN_OPTIONS with the suppressions of leaks.supp).
# The suppressions name GLib, whose event loop stands on the stack of every
# slot; stacks unwound the fast way, from frame pointers, stop inside Qt and
# never reach it, which sanitize.sh pins. Unwound in full it would hide a
# leak in an event-loop slot: a second run says so, as a note, so that the
# pin is never taken away unseen.
#   expect_leak.sh PROGRAM MODE
# The reports go to a folder of this script's own: the sanitizer run's
# report folder, any file in which fails the run, stays clean.
set -u
program=$1
mode=$2
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

without_log_path() {
  printf '%s' "$1" | sed -E 's/(^|:)log_path=[^:]*//g'
}

# Runs the program with extra sanitizer options; true when the planted leak
# failed the run and a report names it.
reported() {
  rm -f "$reports"/report.*
  # The report goes to this script's folder, never to the run's, which
  # would fail it. log_path is a flag common to both sanitizers, and the
  # undefined-behaviour options are read after the address ones: both get it.
  ASAN_OPTIONS="$(without_log_path "${ASAN_OPTIONS:-}")$1:log_path=$reports/report" \
    UBSAN_OPTIONS="$(without_log_path "${UBSAN_OPTIONS:-}"):log_path=$reports/report" \
    "$program" "$mode" >/dev/null 2>&1
  local status=$?
  [ "$status" -ne 0 ] && grep -qs 'plantedLeakFromASlot' "$reports"/report.*
}

if ! reported ""; then
  echo "the leak planted in a $mode slot did not fail the run (ASAN_OPTIONS=${ASAN_OPTIONS:-})" >&2
  cat "$reports"/report.* 2>/dev/null >&2
  exit 1
fi
if ! reported ":fast_unwind_on_malloc=0"; then
  echo "note: with stacks unwound in full (fast_unwind_on_malloc=0) leaks.supp hides this leak"
fi
echo "the leak planted in a $mode slot fails the run"
