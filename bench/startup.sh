#!/usr/bin/env bash
# Start-up of the program beside a bare window: the time from launch to the first page on the
# largest book and on the sample book, each in a fresh process and in one hyperfine run, then the
# peak memory of each (GNU time), with the size of the book's text. See bench/README.md.
#
#   bench/startup.sh [build folder]      (default build/release; RUNS=30 sets the runs)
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
mkdir -p "$XDG_CONFIG_HOME" "$work/large" "$work/sample"
mkdir -m 700 "$XDG_RUNTIME_DIR"

large=$work/large/vardel.mdb
sample=$work/sample/vardel.mdb
read -r _ large_sections _ large_chars _ large_bytes < <("$makebook" --sections 32767 --report "$large")
read -r _ sample_sections _ sample_chars _ sample_bytes < <("$makebook" --report "$sample")

echo "== Launch to first page: $runs runs each, 3 warm-up runs"
export BRAMWICK_EXIT_AFTER_FIRST_PAINT=page
hyperfine -N --warmup 3 --runs "$runs" --export-csv "$work/times.csv" \
    -n bare "$bare" -n sample "$program $sample" -n large "$program $large"

echo
echo "== Launch to first page, against the bare window"
awk -F, 'NR > 1 { name[NR] = $1; mean[NR] = $2; median[NR] = $4; if ($1 == "bare") { bm = $2; bd = $4 } }
    END { for (i = 2; i <= NR; ++i)
              printf "%-7s mean %7.1f ms  median %7.1f ms  ratio of means %.2f  ratio of medians %.2f\n",
                     name[i], mean[i] * 1000, median[i] * 1000, mean[i] / bm, median[i] / bd }' \
    "$work/times.csv"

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
for which in sample large; do
    if [[ $which == sample ]]; then
        book=$sample sections=$sample_sections chars=$sample_chars bytes=$sample_bytes
    else
        book=$large sections=$large_sections chars=$large_chars bytes=$large_bytes
    fi
    kb=$(peak_kb "$program" "$book")
    awk -v w="$which" -v kb="$kb" -v bare="$bare_kb" -v s="$sections" -v c="$chars" -v b="$bytes" \
        'BEGIN { printf "%-7s %8d kB  %d sections, text %d characters (%.1f MB)  above bare %.1f MB = %.2f times the text\n",
                        w, kb, s, c, b / 1e6, (kb - bare) * 1024 / 1e6, (kb - bare) * 1024 / b }'
done
