#!/usr/bin/env bash
# The programs given run without a display: the dynamic loader maps none of
# Qt's Gui, Widgets, Multimedia or web engine libraries (nor the Quick and
# QML ones the web engine brings) for them.
# Usage: loads_no_windows.sh PROGRAM...
set -euo pipefail
[ "$#" -gt 0 ] || { echo "no programs given" >&2; exit 1; }
status=0
for program in "$@"; do
  libraries=$(ldd "$program")
  if grep -q 'not found' <<<"$libraries"; then
    echo "$program needs libraries that are missing:"
    grep 'not found' <<<"$libraries"
    status=1
  fi
  heavy=$(grep -E 'libQt6(Gui|Widgets|OpenGL|Multimedia|WebEngine|Quick|Qml|Svg|PrintSupport)' \
            <<<"$libraries" || true)
  if [ -n "$heavy" ]; then
    echo "$program loads window libraries:"
    echo "$heavy"
    status=1
  else
    echo "$(basename "$program"): no window libraries"
  fi
done
exit $status
