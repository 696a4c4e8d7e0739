#!/usr/bin/env bash
# Fuzzes the criteria parser and the LIKE matcher for the given number of seconds (default 60)
# with four workers, then reports how much of the parser the inputs found so far reach.
# Builds with clang in build/fuzz (the fuzz target) and build/fuzz-cov (the coverage replay);
# inputs that crash are saved in build/fuzz, the inputs found in build/fuzz/work.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"

# shellcheck source=scripts/setup.sh
source "$root/scripts/setup.sh"
orv_required_packages+=(clang llvm)
orv_setup

seconds=${1:-60}

fuzz=build/fuzz
if [[ ! -f $fuzz/build.ninja ]]; then
    cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DORVANEL_FUZZ=ON -DORVANEL_BUILD_TESTS=OFF \
        -DORVANEL_BUILD_BENCH=OFF
fi
cmake --build "$fuzz" --target fuzz_criteria
mkdir -p "$fuzz/work"
cp -n tests/fuzz/corpus/* "$fuzz/work/" || true
(cd "$fuzz" && ./tests/fuzz/fuzz_criteria -dict="$root/tests/fuzz/criteria.dict" -max_len=512 \
    -max_total_time="$seconds" -jobs=4 -workers=4 -print_final_stats=1 work)
grep -h '^Done' "$fuzz"/fuzz-*.log

cov=build/fuzz-cov
if [[ ! -f $cov/build.ninja ]]; then
    cmake -S . -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
        -DORVANEL_BUILD_TESTS=ON -DORVANEL_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
        -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate"
fi
cmake --build "$cov" --target fuzz_criteria_replay
LLVM_PROFILE_FILE="$cov/replay.profraw" "$cov/tests/fuzz/fuzz_criteria_replay" "$fuzz/work"
llvm-profdata merge -o "$cov/replay.profdata" "$cov/replay.profraw"
llvm-cov report "$cov/tests/fuzz/fuzz_criteria_replay" -instr-profile="$cov/replay.profdata" \
    src/book/Criteria.cpp src/book/Fold.cpp
