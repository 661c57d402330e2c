#pragma once

#include "core/PackedCollection.h"

#include <sqlite3.h>

#include <string>

namespace katalox::bench {

// The works of a library in an in-memory SQLite table `works` with one text
// column per field (autoren, titel, ..., signatur), the anchor the searches,
// lists and look-ups are measured against. With `indexed` the call numbers get
// an index (case folded as the program folds them).
class SqliteMirror {
public:
    SqliteMirror(const PackedCollection& works, bool indexed);
    ~SqliteMirror();
    SqliteMirror(const SqliteMirror&) = delete;
    SqliteMirror& operator=(const SqliteMirror&) = delete;

    sqlite3* db() const { return m_db; }
    // Runs a prepared statement with an optional text parameter to its end,
    // reading every column of every row; returns the number of rows.
    int run(sqlite3_stmt* statement, const std::string& parameter = {}) const;
    sqlite3_stmt* prepare(const char* sql) const;

private:
    sqlite3* m_db = nullptr;
};

} // namespace katalox::bench
