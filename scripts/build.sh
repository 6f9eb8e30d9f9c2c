#!/usr/bin/env bash
# Configures and builds everything into ${BUILD_DIR:-build}. The program
# folder is laid out in build/Quorlen (Quorlen, Options/, Languages/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
# ccache keeps compiled objects between builds and between clones: paths
# below the parent folder are hashed relative, so a second checkout beside
# this one reuses them.
launcher=()
if command -v ccache >/dev/null; then
  base=${CCACHE_BASEDIR:-$(dirname "$top")}
  sloppy=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$base;CCACHE_NOHASHDIR=1;CCACHE_SLOPPINESS=$sloppy;ccache")
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" "$@"
