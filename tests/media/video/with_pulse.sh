#!/bin/bash
# Runs one media test program with a private PulseAudio daemon playing into a
# null sink, so that tests running side by side neither need a sound card
# nor hear each other. Usage: with_pulse.sh PROGRAM [ARGS...]
set -u
runtime=$(mktemp -d "${TMPDIR:-/tmp}/quorlen-pulse.XXXXXX")
export XDG_RUNTIME_DIR="$runtime" HOME="$runtime"
unset PULSE_SERVER
cleanup() {
    if [ -n "${pulse_pid:-}" ]; then
        kill "$pulse_pid" 2>/dev/null
        wait "$pulse_pid" 2>/dev/null
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT
if command -v pulseaudio >/dev/null; then
    pulseaudio --daemonize=no --exit-idle-time=-1 --disable-shm=yes -n \
        --load="module-null-sink sink_name=quorlen_null" \
        --load="module-native-protocol-unix" --log-target=file:"$runtime/pulse.log" \
        >/dev/null 2>&1 </dev/null &
    pulse_pid=$!
    for _ in $(seq 100); do
        [ -S "$runtime/pulse/native" ] && break
        sleep 0.05
    done
fi
"$@"
