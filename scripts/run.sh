#!/usr/bin/env bash
# Installs what is missing, builds, lays out the program folder and starts
# Quorlen. Without a display it starts one under Xvfb.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
export QT_MEDIA_BACKEND=gstreamer
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
prog="${BUILD_DIR:-$top/build}/Quorlen/Quorlen"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Quorlen under Xvfb."
  export QT_XCB_GL_INTEGRATION=none QT_QUICK_BACKEND=software
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$prog"
fi
exec "$prog"
