#!/usr/bin/env bash
# Runs each headline figure twice, idle and beside busy loops, and prints
# both lines with a label and the load average, so that no ratio is quoted
# from a busy machine alone: a baseline slowed by other work (a loaded disk
# under the bare write, a starved table program) makes a figure look better
# than it is on a user's quiet machine.
#
#   bash bench/run-idle-and-loaded.sh [BUILD_DIR]
#
# BENCHES      which programs, of: library startup catalogue views hostile
#              clicks pictures http player (default: all)
# BUSY_LOOPS   busy loops for the loaded run (default: half the CPUs)
# IDLE_LOAD    before each idle run, wait until the one-minute load average
#              is below this (default 1.0)...
# IDLE_WAIT_S  ...for at most this many seconds (default 300); the idle
#              line then says that the machine was not quiet
# ALL_LINES=1  print every line of each program, not only the headline ones
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${BUILD_DIR:-$top/build}}
benches=${BENCHES:-library startup catalogue views hostile clicks pictures http player}
cpus=$(nproc)
loops=${BUSY_LOOPS:-$(((cpus + 1) / 2))}
idle_load=${IDLE_LOAD:-1.0}
idle_wait=${IDLE_WAIT_S:-300}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QT_MEDIA_BACKEND=${QT_MEDIA_BACKEND:-gstreamer}

command=()
# The busy loops this script started, ended by their own ids.
loop_pids=()
stop_loops() {
  if ((${#loop_pids[@]})); then
    kill "${loop_pids[@]}" 2>/dev/null || true
    wait "${loop_pids[@]}" 2>/dev/null || true
  fi
  loop_pids=()
}
trap stop_loops EXIT
trap 'exit 130' INT TERM

load_average() { cut -d' ' -f1-3 /proc/loadavg; }

# Waits until the one-minute load average is below IDLE_LOAD; says whether
# it got there.
wait_until_quiet() {
  local waited=0
  while awk -v l="$(cut -d' ' -f1 /proc/loadavg)" -v m="$idle_load" 'BEGIN { exit !(l >= m) }'; do
    ((waited >= idle_wait)) && return 1
    sleep 5
    waited=$((waited + 5))
  done
  return 0
}

# The command of each program (into the array `command`) and its headline
# lines.
command_of() {
  case $1 in
    library) command=("$build/bench/bench_library") ;;
    startup) command=(env BENCH_ONLY_X=1 "$build/bench/bench_startup") ;;
    catalogue) command=("$build/bench/bench_catalogue") ;;
    views) command=("$build/bench/bench_views_tiles") ;;
    hostile) command=("$build/bench/bench_views_hostile") ;;
    clicks) command=("$build/bench/bench_network_clicks") ;;
    pictures) command=("$build/bench/bench_pictures") ;;
    http) command=("$build/bench/bench_http") ;;
    # On a private X display of its own, with a sound server of its own.
    player) command=(env -u QT_QPA_PLATFORM bash "$top/tests/media/video/with_pulse.sh"
      "$build/bench/bench_player_gaps") ;;
    *) return 1 ;;
  esac
}
headline_of() {
  case $1 in
    library) echo '^(save|save \(window\)|select \(window\)):' ;;
    startup) echo '^(startup on X|startup on X \(empty\)|memory on X|memory on X \(PSS\)):' ;;
    catalogue) echo '^(load-fresh|load-fresh \(vs bare read\)|save):' ;;
    views) echo '^(icons covers in|icons covers per scrolled page|memory|memory \(PSS\)):' ;;
    hostile) echo '^(click worst \(hostile covers\)|close \(decodes under way\)):' ;;
    clicks) echo '^(click delay \(.*\)|club covers in budget):' ;;
    pictures) echo '^(large JPEG shrunk|16-bit PNG row by row|interlaced 16-bit PNG|cover-sized JPEG):' ;;
    http) echo '^(request \(small answer\)|request \(1 MB answer\)|quit with 20 hostile requests under way):' ;;
    player) echo '^(first play|change .*|seek .*|stop .*|quit while .*|12 changes .*):' ;;
  esac
}

# Runs one program and prints its lines after LABEL.
run_one() {
  local name=$1 label=$2 out status=0
  out=$(mktemp)
  local before after
  before=$(load_average)
  command_of "$name"
  "${command[@]}" >"$out" 2>&1 || status=$?
  after=$(load_average)
  if ((status != 0)); then
    echo "$name $label: failed (status $status):"
    sed 's/^/    /' "$out"
  else
    local pattern='.'
    [[ ${ALL_LINES:-0} == 1 ]] || pattern=$(headline_of "$name")
    grep -E "$pattern" "$out" | sed "s/^/$name $label: /" || true
  fi
  echo "    (load average before $before, after $after)"
  rm -f "$out"
}

echo "$cpus CPUs; loaded runs beside $loops busy loops"
for name in $benches; do
  command_of "$name" || {
    echo "unknown benchmark: $name" >&2
    exit 2
  }
  label=idle
  wait_until_quiet || label="idle (not quiet: load stayed at or above $idle_load)"
  run_one "$name" "$label"
  for ((i = 0; i < loops; i++)); do
    sh -c 'while :; do :; done' &
    loop_pids+=($!)
  done
  sleep 2
  run_one "$name" "loaded ($loops busy loops)"
  stop_loops
done
