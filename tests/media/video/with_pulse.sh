#!/bin/bash
# Runs one media test program with a private PulseAudio daemon playing into a
# null sink, so that tests running side by side neither need a sound card
# nor hear each other. Usage: with_pulse.sh PROGRAM [ARGS...]
set -u
# The hang bound of every wait of the tests (tests/support/Hang.h).
hang_ms=$(sed -n 's/.*kHangMs = \([0-9]*\);.*/\1/p' "$(dirname "$0")/../../support/Hang.h")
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
    # The tests start once it listens: a server that ended at its start, or
    # never listens, fails the run instead of leaving the tests without one.
    started=$SECONDS
    until [ -S "$runtime/pulse/native" ]; do
        if ! kill -0 "$pulse_pid" 2>/dev/null; then
            echo "the sound server ended at its start:" >&2
            cat "$runtime/pulse.log" >&2 2>/dev/null
            exit 1
        fi
        if [ $(((SECONDS - started) * 1000)) -ge "$hang_ms" ]; then
            echo "hung: the sound server never listened" >&2
            exit 1
        fi
        sleep 0.05
    done
fi
"$@"
