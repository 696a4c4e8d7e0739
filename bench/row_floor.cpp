// The floor under reading a book: steps the rows of tblMain with the sqlite3 C API, touching
// every column's bytes, and prints the best time of a number of runs.
//
//   orvanel_row_floor <book file> [runs]
#include "RowFloor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvanel_row_floor <book file> [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    double best = 1e300;
    orv::bench::FloorResult result;
    for (int run = 0; run < runs; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        result = orv::bench::stepRows(argv[1]);
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - t0;
        if (!result.ok) {
            std::fprintf(stderr, "orvanel_row_floor: %s\n", result.error.c_str());
            return 1;
        }
        best = std::min(best, ms.count());
    }
    std::printf("rows %lld floor %.3f ms (best of %d; sum %llu)\n",
                static_cast<long long>(result.rows), best, runs,
                static_cast<unsigned long long>(result.sum));
    return 0;
}
