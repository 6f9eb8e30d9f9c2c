#!/usr/bin/env bash
# A start on X maps no OpenGL driver: only the club's web page uses one, and
# loading it (Mesa with LLVM, over 100 MB mapped) would be a good part of
# every start. The program starts from a copy of its folder on a private X
# display with OpenGL, as a user's display has; once its window is painted,
# its memory map is searched for the driver's libraries.
# Usage: no_opengl_at_start.sh PROGRAM
set -euo pipefail
program=$1
# The hang bound of every wait of the tests (tests/support/Hang.h).
hang_ms=$(sed -n 's/.*kHangMs = \([0-9]*\);.*/\1/p' "$(dirname "$0")/../support/Hang.h")
command -v Xvfb >/dev/null || { echo "Xvfb is missing"; exit 1; }
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$(dirname "$program")" "$work/program"
rm -rf "$work/program/Data"
# As after the first run's setup, so that the main window is the one shown.
sed -i 's/^Installed_Program=False/Installed_Program=True/' "$work/program/Options/Properties.ini"

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null)
pids+=($!)
read -r -t $((hang_ms / 1000)) display <&3 || { echo "hung: Xvfb never told its display"; exit 1; }

env -u QT_QPA_PLATFORM -u QT_XCB_GL_INTEGRATION -u QT_QUICK_BACKEND \
  DISPLAY=":$display" QUORLEN_REPORT_PAINT=1 QT_MEDIA_BACKEND=gstreamer \
  "$work/program/$(basename "$program")" >"$work/out" 2>"$work/err" &
pids+=($!)
quorlen=$!
started=$SECONDS
until grep -qx painted "$work/out"; do
  kill -0 "$quorlen" 2>/dev/null || { echo "the program ended:"; cat "$work/err"; exit 1; }
  if [ $(((SECONDS - started) * 1000)) -ge "$hang_ms" ]; then
    echo "hung: the program never painted"; cat "$work/err"; exit 1
  fi
  sleep 0.1
done
drivers=$(grep -oE '[^ /]*(libGLX_mesa|libGL\.so|libLLVM|_dri\.so|libgallium)[^ ]*' "/proc/$quorlen/maps" | sort -u || true)
if [ -n "$drivers" ]; then
  echo "the start mapped an OpenGL driver:"
  echo "$drivers"
  exit 1
fi
echo "no OpenGL driver mapped at start"
