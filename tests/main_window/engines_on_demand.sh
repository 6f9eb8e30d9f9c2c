#!/usr/bin/env bash
# The program starts without the web and media engines: none of their
# libraries (nor the Quick and QML libraries the web engine brings) is mapped
# by the dynamic loader at start, and both engine libraries lie in the "lib"
# folder beside the program with their entry points, where it loads them
# from when a page or a film is first shown.
# Usage: engines_on_demand.sh PROGRAM
set -euo pipefail
program=$1
folder=$(dirname "$program")/lib
status=0
heavy=$(ldd "$program" | grep -E 'libQt6(WebEngine|Multimedia|Quick|Qml)' || true)
if [ -n "$heavy" ]; then
  echo "the program maps the engines at start:"
  echo "$heavy"
  status=1
fi
for entry in quorlen_web_engine:quorlen_create_web_view quorlen_player_engine:quorlen_create_player; do
  library=$folder/lib${entry%%:*}.so
  if [ ! -f "$library" ]; then
    echo "missing: $library"
    status=1
  elif ! nm -D --defined-only "$library" | grep -qw "${entry##*:}"; then
    echo "$library has no entry point ${entry##*:}"
    status=1
  elif ldd "$library" | grep -q 'not found'; then
    echo "$library needs libraries that are missing:"
    ldd "$library" | grep 'not found'
    status=1
  fi
done
exit $status
