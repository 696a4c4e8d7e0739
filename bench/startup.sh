#!/usr/bin/env bash
# Start-up of the program beside a bare window: the time from launch to the first page on the
# largest book, on the sample book and on a book of short sections, each in a fresh process, in rounds of hyperfine runs that
# take the four in turn, then the peak memory of each (GNU time), with the size of the book's
# text. See bench/README.md.
#
#   bench/startup.sh [build folder]      (default build/release; RUNS=30 sets the runs of each,
#                                         ROUNDS=10 the rounds they are spread over)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
runs=${RUNS:-30}
program=$build/bramwick
bare=$build/bench/orvanel_bare_window
makebook=$build/tools/makebook

for tool in "$program" "$bare" "$makebook"; do
    if [[ ! -x $tool ]]; then
        echo "startup.sh: $tool is missing; build $build first (cmake --build $build)" >&2
        exit 2
    fi
done
if ! command -v hyperfine >/dev/null || [[ ! -x /usr/bin/time ]]; then
    echo "startup.sh: needs hyperfine and GNU time (apt-get install hyperfine time)" >&2
    exit 2
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    echo "startup.sh: no display; set DISPLAY (for example an Xvfb server) or QT_QPA_PLATFORM" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Settings of the reader's own are neither read nor written.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$work/large" "$work/sample" "$work/short"
mkdir -m 700 "$XDG_RUNTIME_DIR"

large=$work/large/vardel.mdb
sample=$work/sample/vardel.mdb
short=$work/short/vardel.mdb
read -r _ large_sections _ large_chars _ large_bytes < <("$makebook" --sections 32767 --report "$large")
read -r _ sample_sections _ sample_chars _ sample_bytes < <("$makebook" --report "$sample")
read -r _ short_sections _ short_chars _ short_bytes < <("$makebook" --short --report "$short")

# The runs come in rounds, each timing the four in turn with hyperfine, so that a slower spell
# of the machine (other work, a busy neighbour on shared hardware) weighs on all four alike
# rather than on whichever ran during it. Each round's medians give a ratio to that round's bare
# window; the median of those ratios is the figure least moved by such spells.
rounds=${ROUNDS:-10}
per_round=$(((runs + rounds - 1) / rounds))
echo "== Launch to first page: $rounds rounds of $per_round runs each, after 3 warm-up runs"
export BRAMWICK_EXIT_AFTER_FIRST_PAINT=page
: >"$work/rounds.csv"
for ((round = 1; round <= rounds; ++round)); do
    warmup=0
    ((round == 1)) && warmup=3
    hyperfine -N --style none --warmup "$warmup" --runs "$per_round" \
        --export-csv "$work/round.csv" \
        -n bare "$bare" -n sample "$program $sample" -n large "$program $large" \
        -n short "$program $short" \
        >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }
    # command,mean,stddev,median,user,system,min,max
    awk -F, -v r="$round" 'NR > 1 { print r "," $1 "," $2 "," $4 }' "$work/round.csv" \
        >>"$work/rounds.csv"
done

echo
echo "== Launch to first page, against the bare window"
awk -F, '
    function median(list, n,    i, j, t, sorted) {
        for (i = 1; i <= n; ++i) sorted[i] = list[i]
        for (i = 2; i <= n; ++i)
            for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) {
                t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
            }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    { round = $1; name = $2; mean[name, round] = $3; med[name, round] = $4; rounds[round] = 1
      if (!(name in seen)) { seen[name] = 1; order[++names] = name } }
    END {
        for (k = 1; k <= names; ++k) {
            name = order[k]; n = 0; sum = 0; bare_sum = 0
            for (round in rounds) {
                ++n; sum += mean[name, round]; bare_sum += mean["bare", round]
                m[n] = med[name, round]; ratio[n] = med[name, round] / med["bare", round]
            }
            printf "%-7s mean %7.1f ms  median of rounds %7.1f ms  ratio of means %.2f  median ratio per round %.2f\n",
                   name, sum / n * 1000, median(m, n) * 1000, sum / bare_sum, median(ratio, n)
        }
    }' "$work/rounds.csv"

# The largest resident size of five runs; for the program, after the first page has painted and
# the whole book has been read.
peak_kb() {
    local most=0 kb i
    for i in 1 2 3 4 5; do
        kb=$(BRAMWICK_EXIT_AFTER_FIRST_PAINT=book /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
        ((kb > most)) && most=$kb
    done
    echo "$most"
}

echo
echo "== Peak memory (largest resident size of 5 runs), text of the book as UTF-8"
bare_kb=$(peak_kb "$bare")
printf "bare    %8d kB\n" "$bare_kb"
for which in sample large short; do
    if [[ $which == sample ]]; then
        book=$sample sections=$sample_sections chars=$sample_chars bytes=$sample_bytes
    elif [[ $which == short ]]; then
        book=$short sections=$short_sections chars=$short_chars bytes=$short_bytes
    else
        book=$large sections=$large_sections chars=$large_chars bytes=$large_bytes
    fi
    kb=$(peak_kb "$program" "$book")
    awk -v w="$which" -v kb="$kb" -v bare="$bare_kb" -v s="$sections" -v c="$chars" -v b="$bytes" \
        'BEGIN { printf "%-7s %8d kB  %d sections, text %d characters (%.1f MB)  above bare %.1f MB = %.2f times the text\n",
                        w, kb, s, c, b / 1e6, (kb - bare) * 1024 / 1e6, (kb - bare) * 1024 / b }'
done
