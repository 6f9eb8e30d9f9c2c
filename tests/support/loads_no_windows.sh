#!/usr/bin/env bash
# The programs given run without a display: the dynamic loader maps none of
# Qt's Gui, Widgets, Multimedia or web engine libraries (nor the Quick and
# QML ones the web engine brings) for them. With --engines, the programs may
# show windows, and only the two engines are looked for: Qt Multimedia, the
# web engine with its Quick and QML libraries, and our engine libraries.
# Usage: loads_no_windows.sh [--engines] PROGRAM...
set -euo pipefail
pattern='libQt6(Gui|Widgets|OpenGL|Multimedia|WebEngine|Quick|Qml|Svg|PrintSupport)'
what='window libraries'
if [ "${1:-}" = --engines ]; then
  shift
  pattern='libQt6(Multimedia|WebEngine|Quick|Qml)|libquorlen_(web|player)_engine'
  what='engine libraries'
fi
[ "$#" -gt 0 ] || { echo "no programs given" >&2; exit 1; }
status=0
for program in "$@"; do
  libraries=$(ldd "$program")
  if grep -q 'not found' <<<"$libraries"; then
    echo "$program needs libraries that are missing:"
    grep 'not found' <<<"$libraries"
    status=1
  fi
  heavy=$(grep -E "$pattern" <<<"$libraries" || true)
  if [ -n "$heavy" ]; then
    echo "$program loads $what:"
    echo "$heavy"
    status=1
  else
    echo "$(basename "$program"): no $what"
  fi
done
exit $status
