#!/usr/bin/env bash
# How the program grows with its book: for sample books of 1,000 to 1,000,000 sections and the
# book of short sections, the start to the first page (a first start, and a start with a saved
# section in the middle of the book) beside a bare window, the whole-book read beside the floor
# of stepping the same rows with the sqlite3 C API, the memory the read adds to the program's
# peak at its first page, a missed find and a query of seven terms. See bench/README.md.
#
#   bench/growth.sh [build folder]      (default build/release; SIZES="1000 10000" sets the
#                                        sample books, SHORT=0 leaves out the short one, ROUNDS=3
#                                        the rounds of start-up runs, RUNS=5 the runs a round)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
sizes=${SIZES:-1000 10000 32767 100000 1000000}
with_short=${SHORT:-1}
rounds=${ROUNDS:-3}
runs=${RUNS:-5}
program=$build/bramwick
bare=$build/bench/orvanel_bare_window
makebook=$build/tools/makebook
growth=$build/bench/orvanel_bench_growth

for tool in "$program" "$bare" "$makebook" "$growth"; do
    if [[ ! -x $tool ]]; then
        echo "growth.sh: $tool is missing; build $build first (cmake --build $build)" >&2
        exit 2
    fi
done
if ! command -v hyperfine >/dev/null || [[ ! -x /usr/bin/time ]]; then
    echo "growth.sh: needs hyperfine and GNU time (apt-get install hyperfine time)" >&2
    exit 2
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    echo "growth.sh: no display; set DISPLAY (for example an Xvfb server) or QT_QPA_PLATFORM" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Settings of the reader's own are neither read nor written: a first start has none, a start
# with a saved section has a settings file naming one.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/first"

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The largest resident size of five runs, in kB.
peak_kb() {
    local most=0 kb i
    for i in 1 2 3 4 5; do
        kb=$(XDG_CONFIG_HOME=$work/first /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
        ((kb > most)) && most=$kb
    done
    echo "$most"
}

books=()
for n in $sizes; do books+=("$n"); done
((with_short)) && books+=(short)

rows=()
for which in "${books[@]}"; do
    dir=$work/book-$which
    mkdir -p "$dir"
    book=$dir/vardel.mdb
    if [[ $which == short ]]; then
        read -r _ sections _ _ _ bytes < <("$makebook" --short --report "$book")
    else
        read -r _ sections _ _ _ bytes < <("$makebook" --sections "$which" --report "$book")
    fi
    echo "== $which: $sections sections, text $bytes bytes" >&2

    # A settings file naming the section in the middle of the book.
    saved=$dir/config
    mkdir -p "$saved/vardel"
    printf '[Settings]\nLastSectionID=%d\n' $(((sections + 1) / 2)) >"$saved/vardel/vardel.conf"

    # Rounds that take the bare window and the two starts in turn; each round's medians give
    # ratios to that round's bare window, and the median of those is the figure printed.
    : >"$dir/first.ratios"
    : >"$dir/saved.ratios"
    for ((round = 1; round <= rounds; ++round)); do
        warmup=0
        ((round == 1)) && warmup=2
        BRAMWICK_EXIT_AFTER_FIRST_PAINT=page hyperfine -N --style none --warmup "$warmup" \
            --runs "$runs" --export-csv "$dir/round.csv" \
            -n bare "env XDG_CONFIG_HOME=$work/first $bare" \
            -n first "env XDG_CONFIG_HOME=$work/first $program $book" \
            -n saved "env XDG_CONFIG_HOME=$saved $program $book" \
            >/dev/null 2>"$dir/hyperfine.log" || { cat "$dir/hyperfine.log" >&2; exit 1; }
        # command,mean,stddev,median,user,system,min,max
        awk -F, 'NR > 1 { m[$1] = $4 } END { print m["first"] / m["bare"] }' "$dir/round.csv" \
            >>"$dir/first.ratios"
        awk -F, 'NR > 1 { m[$1] = $4 } END { print m["saved"] / m["bare"] }' "$dir/round.csv" \
            >>"$dir/saved.ratios"
        awk -F, 'NR > 1 { m[$1] = $4 } END { printf "%.1f %.1f\n", m["first"] * 1000, m["saved"] * 1000 }' \
            "$dir/round.csv" >>"$dir/ms"
    done
    first=$(median <"$dir/first.ratios")
    saved_ratio=$(median <"$dir/saved.ratios")
    first_ms=$(awk '{ print $1 }' "$dir/ms" | median)
    saved_ms=$(awk '{ print $2 }' "$dir/ms" | median)

    page_kb=$(BRAMWICK_EXIT_AFTER_FIRST_PAINT=page peak_kb "$program" "$book")
    book_kb=$(BRAMWICK_EXIT_AFTER_FIRST_PAINT=book peak_kb "$program" "$book")

    # sections N text B read R floor F held H find M query Q selected S
    read -r _ _ _ _ _ read_ms _ floor_ms _ held _ find_ms _ query_ms _ _ < <("$growth" "$book" 5)

    rows+=("$(awk -v w="$which" -v s="$sections" -v b="$bytes" -v f="$first" -v fm="$first_ms" \
        -v sv="$saved_ratio" -v sm="$saved_ms" -v r="$read_ms" -v fl="$floor_ms" -v h="$held" \
        -v pk="$page_kb" -v bk="$book_kb" -v fd="$find_ms" -v q="$query_ms" 'BEGIN {
            printf "%-8s %9d %8.1f  %5.2f %7.0f  %5.2f %7.0f  %8.1f %8.1f %5.2f  %5.2f %5.2f  %8.2f %8.2f\n",
                   w, s, b / 1e6, f, fm, sv, sm, r, fl, r / fl, h / b, (bk - pk) * 1024 / b, fd, q }')")
done

echo
echo "== Growth: start to the first page as a multiple of the bare window (median of $rounds rounds of $runs runs) and its median in ms;"
echo "   whole-book read and its sqlite3 C floor (best of 5 or more, ms); bytes the store holds and the peak"
echo "   memory the read adds to the first page's peak, a byte of text each; missed find and query of seven terms (best, ms)"
printf "%-8s %9s %8s  %5s %7s  %5s %7s  %8s %8s %5s  %5s %5s  %8s %8s\n" \
    book sections "text MB" first ms saved ms read floor "÷" held mem find query
for row in "${rows[@]}"; do
    echo "$row"
done
