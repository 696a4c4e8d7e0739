#pragma once

// The floor under reading a book: the rows of tblMain stepped with the sqlite3 C API, every
// column's bytes touched, nothing kept. Shared by orvanel_row_floor and the growth benchmark.

#include <cstdint>
#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace orv::bench {

struct FloorResult {
    bool ok = false;
    std::int64_t rows = 0;
    std::uint64_t sum = 0; // of every byte and number read, so that nothing is left unread
    std::string error;
};

inline std::uint64_t touch(const unsigned char* bytes, int size) {
    std::uint64_t sum = 0;
    for (int i = 0; i < size; ++i)
        sum += bytes[i];
    return sum;
}

// Steps the SELECT the program reads a book with, on a read-only connection opened here.
inline FloorResult stepRows(const char* path) {
    FloorResult result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        result.error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return result;
    }
    sqlite3_exec(db, "PRAGMA cache_size = 16", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ID, body, note, page, roman FROM tblMain ORDER BY ID", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        result.error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return result;
    }
    int stepped;
    while ((stepped = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++result.rows;
        result.sum += std::uint64_t(sqlite3_column_int64(stmt, 0));
        result.sum += std::uint64_t(sqlite3_column_int64(stmt, 3));
        for (int column : {1, 2, 4}) {
            const unsigned char* text = sqlite3_column_text(stmt, column);
            if (text)
                result.sum += touch(text, sqlite3_column_bytes(stmt, column));
        }
    }
    result.ok = stepped == SQLITE_DONE;
    if (!result.ok)
        result.error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

} // namespace orv::bench
