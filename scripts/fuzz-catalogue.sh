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

moc=
for candidate in /usr/lib/qt6/libexec/moc /usr/lib/x86_64-linux-gnu/qt6/libexec/moc; do
    if [ -x "$candidate" ]; then moc=$candidate; break; fi
done
[ -n "$moc" ] || { echo "moc not found" >&2; exit 1; }
"$moc" "$top/platform/FlexGrid.h" -o "$work/moc_FlexGrid.cpp"

flags=(-std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$top" $(pkg-config --cflags Qt6Core))
sources=("$top/platform/FlexGrid.cpp" "$work/moc_FlexGrid.cpp" "$top/platform/AtomicFile.cpp"
         "$top/platform/TextEncoding.cpp" "$top/foundation/Class_Ini.cpp"
         "$top/foundation/Class_Section.cpp" "$top/foundation/Class_Save_Grid.cpp"
         "$top/tests/foundation/catalogue/CatalogueFuzzTarget.cpp")
echo "building $work/fuzz_catalogue"
"$cxx" "${flags[@]}" "${sources[@]}" $(pkg-config --libs Qt6Core) -o "$work/fuzz_catalogue"

echo "fuzzing for $seconds s"
cd "$work"
ASAN_OPTIONS=detect_leaks=0:${ASAN_OPTIONS:-} \
./fuzz_catalogue -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$work/" -print_final_stats=1 \
    "$work/corpus" "$top/tests/foundation/catalogue/data" \
    "$top/tests/foundation/catalogue/fuzz-regressions"
