#!/usr/bin/env bash
# Builds varkel-report of an older revision and of HEAD side by side in a temporary folder,
# runs the same seeded random pools through both as a batch, and fails when a book differs by
# a single byte or exists in one run only. Only the books (*.txt) are compared.
#
#   bench/compare_books.sh [OLD_REVISION] [POOLS] [SEED]
#
# OLD_REVISION defaults to the last revision whose books were made line by line through Qt,
# POOLS to 20000, SEED to 20261221. JOBS (default 8) builds with that many jobs; KEEP=1 keeps
# the temporary folder.
set -euo pipefail

old=${1:-5c89d36e1838630d3adf1646c9cf78cd6c48edfa}
pools=${2:-20000}
seed=${3:-20261221}
jobs=${JOBS:-8}
date='2026-12-21 9:05:07'

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
work=$(mktemp -d "${TMPDIR:-/tmp}/varkel-compare.XXXXXX")
if [ "${KEEP:-0}" != 1 ]; then trap 'rm -rf "$work"' EXIT; fi

# One tree per revision, as committed, built alone: the program's command line only.
build() {
    local name=$1 revision=$2
    mkdir -p "$work/$name"
    git -C "$repo" archive "$revision" | tar -x -C "$work/$name"
    cmake -S "$work/$name" -B "$work/$name/build" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DVARKEL_BENCH=OFF -DVARKEL_APP=OFF >"$work/$name.cmake.log"
    cmake --build "$work/$name/build" --target varkel-report -j "$jobs" >"$work/$name.build.log"
    echo "built $name ($(git -C "$repo" rev-parse --short "$revision"))"
}
build old "$old"
build new HEAD

# The pools: lengths across every wall case of covered and open pools, dry and wet ground,
# with and without columns, and now and then a text written another way ("3000.0", "3e3",
# "+3000", blanks around it) or a blank cell, which refuses its pool in both runs alike.
awk -v pools="$pools" -v seed="$seed" '
function pick(n) { return int(rand() * n) }
function between(lo, hi) { return lo + pick(hi - lo + 1) }
function odd(text,    r) {
    r = rand()
    if (r < 0.90) return text
    if (r < 0.92) return text ".0"
    if (r < 0.94 && text ~ /^[1-9][0-9]*000$/) return substr(text, 1, length(text) - 3) "e3"
    if (r < 0.95) return "+" text
    if (r < 0.96) return " " text
    if (r < 0.97) return text " "
    if (r < 0.98) return text "00e-2"
    if (r < 0.99) return "0" text
    return pick(2) ? "" : " "
}
function cell(text) { return "\"" text "\"" }
BEGIN {
    srand(seed)
    print "id,H,B,h4,ht,H0,h1,h2,C1,P1,R,D1,n1,a1,Hd,Kf"
    split("1.5 2.0 2.5 3.0 4.5 10", P1s, " ")
    split("20 25 30 32 35 40", D1s, " ")
    split("1.05 1.10 1.15 1.2", Kfs, " ")
    for (i = 1; i <= pools; ++i) {
        H0 = pick(4) ? between(20, 48) * 100 : between(5, 150) * 100
        # Lengths against the height: deep below 0.5, two-way to 2 or 3, cantilever above.
        r = rand()
        if (r < 0.15) H = int(H0 * (0.1 + rand() * 0.4))
        else if (r < 0.70) H = int(H0 * (0.5 + rand() * 2.5))
        else H = int(H0 * (2 + rand() * 4))
        H = H < 100 ? 100 : H
        B = pick(5) ? int(H * (0.2 + rand())) : H
        B = B < 100 ? 100 : B
        if (pick(6) == 0) B = H
        h2 = pick(3) ? between(10, 30) * 10 : 0
        wet = pick(2)
        Hd = wet ? between(1, 2 * H0 / 100) * 100 : 0
        n1 = pick(3) ? between(1, 8) : 0
        printf "p%05d", i
        printf ",%s,%s", cell(odd(H "")), cell(odd(B ""))
        printf ",%s,%s", cell(odd(between(20, 40) * 10 "")), cell(odd(between(0, 15) * 100 ""))
        printf ",%s,%s", cell(odd(H0 "")), cell(odd(between(20, 60) * 10 ""))
        printf ",%s,%s", cell(odd(h2 "")), cell(odd(between(0, 40) * 10 ""))
        printf ",%s,%s", cell(odd(P1s[1 + pick(6)])), cell(odd(between(60, 250) ""))
        printf ",%s,%s", cell(odd(D1s[1 + pick(6)])), cell(odd(n1 ""))
        printf ",%s,%s", cell(odd(between(20, 60) * 10 "")), cell(odd(Hd ""))
        printf ",%s\r\n", cell(odd(Kfs[1 + pick(4)]))
    }
}' >"$work/pools.csv"

# The batch exits with 2 when some pools are refused; 1 is a failure to write.
run() {
    local name=$1 status=0
    "$work/$name/build/bin/varkel-report" --batch "$work/pools.csv" --out "$work/$name.books" \
        --date "$date" 2>"$work/$name.stderr" || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
        echo "the $name batch failed with status $status:" >&2
        tail -5 "$work/$name.stderr" >&2
        exit 1
    fi
}
run old
run new

books=$(find "$work/old.books" -name '*.txt' | wc -l)
if ! diff -rq -x summary.csv "$work/old.books" "$work/new.books" >"$work/differences"; then
    echo "$(wc -l <"$work/differences") of $books books differ or exist in one run only:" >&2
    head -10 "$work/differences" >&2
    exit 1
fi
echo "$pools pools, $books books, $((pools - books)) refused: every book the same, byte for byte"
