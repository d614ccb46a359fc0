#!/usr/bin/env bash
# The window program's own command line: --help (-h) and --version answer in Chinese and exit
# 0, with or without a display; a wrong command line (an unknown option, a value given to
# --help, more than one file) says what is wrong in one Chinese line, then the usage, and exits
# 64 before a window is opened; without a display the program says so in one Chinese line and
# exits 1, instead of Qt's English and an abort. Without a runtime folder, or with one that is
# not private, the window opens without a word from Qt about it.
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

# Arguments, exit status and what the first line of standard error holds ("" for nothing). Run
# without a display, so that a command line taken as right ends with status 1 at once instead
# of opening a window.
esc=$'\e'
cases=(
    "64|不认识的选项“--bogus”|--bogus"
    "64|不认识的选项“-x”|-x"
    "64|选项 --help 不带参数|--help=x"
    "64|选项 --version 不带参数|--version=1"
    "64|只能打开一个输入文件，却给出了 2 个：“a.varkel”、“b.varkel”|a.varkel b.varkel"
    "64|只能打开一个输入文件，却给出了 3 个|a b -- c"
    "64|选项 -style 缺少参数|-style"
    "64|输入文件的名称是空的|"
    "64|不认识的选项“-\\x1B[31m”|-${esc}[31m"
    "0||-h"
    "0||a.varkel --help"
    "0||--version -- --help"
    "1|没有可用的图形显示|-- --help"
    "1|没有可用的图形显示|-- -h"
    "1|没有可用的图形显示|-style fusion a.varkel"
    "1|没有可用的图形显示|--style=fusion"
    "1|没有可用的图形显示|-"
)
for c in "${cases[@]}"; do
    IFS='|' read -r want said args <<<"$c"
    # One argument per blank-separated word; the empty case is one empty argument.
    if [ -z "$args" ]; then argv=(""); else read -r -a argv <<<"$args"; fi
    err=$("${nodisplay[@]}" "$varkel" "${argv[@]}" 2>&1 >/dev/null)
    status=$?
    [ $status -eq "$want" ] || fail "varkel $args: status $status, not $want: $err"
    first=$(head -n 1 <<<"$err")
    if [ -n "$said" ]; then
        grep -qF -- "$said" <<<"$first" || fail "varkel $args: says '$first', not '$said'"
    elif [ -n "$err" ]; then
        fail "varkel $args: says '$err' on standard error"
    fi
    if [ "$want" -eq 64 ]; then
        grep -q '^varkel：' <<<"$first" || fail "varkel $args: '$first' does not name the program"
        grep -q '^用法：varkel \[文件\]$' <<<"$err" || fail "varkel $args: no usage after: $err"
    fi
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
# The start-up probe ends the program once its window has been painted. The lock then lies in
# the temporary folder, here the test's own.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 0755 "$tmp/shared"
for runtime in unset "not private"; do
    if [ "$runtime" = unset ]; then
        run=(env -u XDG_RUNTIME_DIR)
    else
        run=(env XDG_RUNTIME_DIR="$tmp/shared")
    fi
    err=$("${run[@]}" TMPDIR="$tmp" QT_QPA_PLATFORM=offscreen VARKEL_QUIT_AFTER_SHOW=1 \
        "$varkel" 2>&1 >"$tmp/out")
    status=$?
    [ $status -eq 0 ] || fail "a runtime folder $runtime: status $status: $err"
    grep -q '^shown ' "$tmp/out" || fail "a runtime folder $runtime: the window did not show"
    [ -z "$err" ] || fail "a runtime folder $runtime: says '$err'"
done

[ $failed -eq 0 ] && echo "varkel command line: ok"
exit $failed
