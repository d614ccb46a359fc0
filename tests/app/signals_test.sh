#!/usr/bin/env bash
# The window program on SIGINT, SIGTERM and SIGHUP: it catches each (the handler that removes
# the named temporaries of the saves under way, as varkel-report's does) and then ends as the
# signal would. Each start is watched until its window has been painted (the start-up probe's
# "shown"), so that the signal comes to a program whose main() has done its set-up.
#   signals_test.sh VARKEL
set -uo pipefail

varkel=$1
failed=0
fail() {
    echo "varkel signals: $*" >&2
    failed=1
}

declare -A number=([HUP]=1 [INT]=2 [TERM]=15)
for signal in INT TERM HUP; do
    # A shell starts a job in the background with SIGINT ignored, which the program keeps:
    # it starts here with every ending signal at its default. The probe's quit, an hour after
    # the paint, is never reached: the signal ends the program first.
    coproc WINDOW {
        exec env --default-signal=INT,TERM,HUP VARKEL_QUIT_AFTER_SHOW=1 \
            VARKEL_QUIT_DELAY_MS=3600000 "$varkel" 2>/dev/null
    }
    pid=$WINDOW_PID
    if ! read -r said <&"${WINDOW[0]}" || [[ $said != shown* ]]; then
        fail "SIG$signal: the window did not show (${said:-nothing})"
        kill -s KILL "$pid" 2>/dev/null
        wait "$pid"
        continue
    fi
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status")
    (((0x$caught >> (number[$signal] - 1)) & 1)) || fail "SIG$signal is not caught (SigCgt $caught)"
    kill -s "$signal" "$pid"
    wait "$pid"
    status=$?
    [ $status -eq $((128 + number[$signal])) ] ||
        fail "SIG$signal: status $status, not $((128 + number[$signal]))"
done
[ $failed -eq 0 ] && echo "varkel signals: ok"
exit $failed
