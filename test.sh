#!/usr/bin/env bash
# Builds the debug build with tests and benchmarks and runs every test headless through CTest.
# Extra arguments go to ctest (e.g. ./test.sh -R test_criteria).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

# shellcheck source=scripts/setup.sh
source "$root/scripts/setup.sh"
orv_setup

build=build/debug
if [[ ! -f $build/CMakeCache.txt || ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANEL_BUILD_TESTS=ON \
        -DORVANEL_BUILD_BENCH=ON
fi
cmake --build "$build"

QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j2 "$@"
