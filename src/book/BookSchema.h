#pragma once

namespace orv {

// The one table of a book file; every writer of new books creates it with this statement.
inline constexpr char BookTableSchema[] =
    "CREATE TABLE tblMain (ID INTEGER PRIMARY KEY, body TEXT, "
    "note TEXT, page INTEGER NOT NULL, roman TEXT)";

} // namespace orv
