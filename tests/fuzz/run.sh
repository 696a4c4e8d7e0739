#!/usr/bin/env bash
# Fuzzes a parser for the given number of seconds (default 60) with four workers, then reports
# how much of it the inputs found so far reach. The second argument names the target: criteria
# (the criteria parser and the LIKE matcher, the default) or notes_backup (the notes backup
# parser). Builds with clang in build/fuzz (the fuzz targets) and build/fuzz-cov (the coverage
# replays); inputs that crash are saved in build/fuzz, the inputs found in build/fuzz/work-<target>.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"

# shellcheck source=scripts/setup.sh
source "$root/scripts/setup.sh"
orv_required_packages+=(clang llvm)
orv_setup

seconds=${1:-60}
target=${2:-criteria}
case $target in
criteria)
    corpus=tests/fuzz/corpus
    options=(-dict="$root/tests/fuzz/criteria.dict" -max_len=512)
    sources=(src/book/Criteria.cpp src/book/Fold.cpp)
    ;;
notes_backup)
    corpus=tests/fuzz/corpus-backup
    options=(-max_len=4096)
    sources=(src/notes/NotesBackup.cpp)
    ;;
*)
    echo "usage: $0 [seconds] [criteria|notes_backup]" >&2
    exit 2
    ;;
esac

fuzz=build/fuzz
if [[ ! -f $fuzz/build.ninja ]]; then
    cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DORVANEL_FUZZ=ON -DORVANEL_BUILD_TESTS=OFF \
        -DORVANEL_BUILD_BENCH=OFF
fi
cmake --build "$fuzz" --target "fuzz_$target"
work=work-$target
mkdir -p "$fuzz/$work"
cp -n "$corpus"/* "$fuzz/$work/" || true
rm -f "$fuzz"/fuzz-*.log
(cd "$fuzz" && "./tests/fuzz/fuzz_$target" "${options[@]}" \
    -max_total_time="$seconds" -jobs=4 -workers=4 -print_final_stats=1 "$work")
grep -h '^Done' "$fuzz"/fuzz-*.log

cov=build/fuzz-cov
if [[ ! -f $cov/build.ninja ]]; then
    cmake -S . -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
        -DORVANEL_BUILD_TESTS=ON -DORVANEL_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
        -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate"
fi
cmake --build "$cov" --target "fuzz_${target}_replay"
LLVM_PROFILE_FILE="$cov/replay.profraw" "$cov/tests/fuzz/fuzz_${target}_replay" "$fuzz/$work"
llvm-profdata merge -o "$cov/replay.profdata" "$cov/replay.profraw"
llvm-cov report "$cov/tests/fuzz/fuzz_${target}_replay" -instr-profile="$cov/replay.profdata" \
    "${sources[@]}"
