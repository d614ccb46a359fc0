#!/usr/bin/env bash
# The window program's own command line: --help and --version answer in Chinese and exit 0,
# with or without a display; without a display the program says so in one Chinese line and
# exits 1, instead of Qt's English and an abort.
#   command_line_test.sh VARKEL
set -uo pipefail

varkel=$1
failed=0
fail() {
    echo "varkel command line: $*" >&2
    failed=1
}
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

for run in "" "${nodisplay[*]}"; do
    out=$($run "$varkel" --help 2>&1)
    status=$?
    [ $status -eq 0 ] || fail "--help ${run:+without a display }exits $status"
    grep -q '^用法：varkel \[文件\]$' <<<"$out" || fail "--help says: $out"
    grep -q -- '--version' <<<"$out" || fail "--help names no --version: $out"
    out=$($run "$varkel" --version 2>&1)
    status=$?
    [ $status -eq 0 ] || fail "--version ${run:+without a display }exits $status"
    [[ $out =~ ^Varkel\ 水池计算\ [0-9.]+\ 版$ ]] || fail "--version says: $out"
done

for display in unset unreachable; do
    if [ $display = unset ]; then
        said=$("${nodisplay[@]}" "$varkel" 2>&1 >/dev/null)
    else
        said=$("${nodisplay[@]}" DISPLAY=:4711 "$varkel" 2>&1 >/dev/null)
    fi
    status=$?
    [ $status -eq 1 ] || fail "a display $display: status $status, not 1"
    [ "$(wc -l <<<"$said")" -eq 1 ] || fail "a display $display: not one line: $said"
    grep -q '没有可用的图形显示' <<<"$said" || fail "a display $display: says '$said'"
done
[ $failed -eq 0 ] && echo "varkel command line: ok"
exit $failed
