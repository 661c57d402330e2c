/*
 * Builds an in-memory SQLite copy of a packed works collection and runs prepared queries on it to
 * their last row. The constructor fills table works in one transaction, one row per packed work,
 * binding the fields in field order. prepare and run then serve the measured queries on the same
 * connection, which the destructor closes.
 */
#include "bench/SqliteMirror.h"

#include "core/WorkFields.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace katalox::bench {

SqliteMirror::SqliteMirror(const PackedCollection& works, bool indexed) {
    if (sqlite3_open(":memory:", &m_db) != SQLITE_OK)
        std::abort();
    sqlite3_exec(m_db,
                 "CREATE TABLE works (autoren TEXT, titel TEXT, jahr TEXT, ort TEXT, verlag TEXT, "
                 "herausgeber TEXT, schlagworte TEXT, bemerkung TEXT, band TEXT, auflage TEXT, "
                 "jahrgang TEXT, heftnummer TEXT, seiten TEXT, signatur TEXT)",
                 nullptr, nullptr, nullptr);
    if (indexed)
        sqlite3_exec(m_db, "CREATE INDEX by_signatur ON works (signatur COLLATE NOCASE)", nullptr,
                     nullptr, nullptr);
    // All inserts run inside one transaction, committed once after the last work.
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = prepare("INSERT INTO works VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (const std::string_view packed : works) {
        for (int k = 0; k < kWorkFieldCount; ++k) {
            const std::string_view text = packedField(packed, static_cast<WorkField>(k));
            // SQL parameters count from 1, so field k binds to k + 1; SQLITE_TRANSIENT makes
            // SQLite copy the text, which lies in the collection's packed strings.
            sqlite3_bind_text(insert, k + 1, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
}

SqliteMirror::~SqliteMirror() {
    sqlite3_close_v2(m_db);
}

sqlite3_stmt* SqliteMirror::prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
        std::abort();
    return statement;
}

int SqliteMirror::run(sqlite3_stmt* statement, const std::string& parameter) const {
    // Reset first so a statement left part-way by an earlier run starts over; the parameter is
    // bound only when it is non-empty.
    sqlite3_reset(statement);
    if (!parameter.empty())
        sqlite3_bind_text(statement, 1, parameter.data(), static_cast<int>(parameter.size()),
                          SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Each column is fetched as text and passed to DoNotOptimize so the reads are not
        // optimized away; the loop ends at the first step that yields no row.
        for (int k = 0; k < sqlite3_column_count(statement); ++k)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, k));
        ++rows;
    }
    return rows;
}

} // namespace katalox::bench
