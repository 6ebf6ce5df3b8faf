// Owners and small helpers around the SQLite C interface.
#include "platform/store/Sqlite.h"

#include <sqlite3.h>

namespace sqlite {

// The v2 close puts off the real closing until the last statement is finalized, so owners may drop
// a Connection before its Statements.
void CloseConnection::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Connection openConnection(const std::filesystem::path& file, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails. Owning it before the check
    // closes it on that path, after its message has been read.
    Connection db(raw);
    if (rc != SQLITE_OK) {
        error = db ? describeError(db.get(), rc) : std::string(sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

Statement prepare(sqlite3* db, std::string_view sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    // The length is passed because a string_view need not end in a zero byte.
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        error = describeError(db, rc);
        return nullptr;
    }
    return statement;
}

bool execute(sqlite3* db, const char* sql, std::string& error) {
    // Stops at the first statement that fails; earlier ones keep their effect unless a transaction
    // encloses them.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = describeError(db, rc);
        return false;
    }
    return true;
}

std::string describeError(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    text += " (code ";
    text += std::to_string(rc);
    text += ')';
    return text;
}

}  // namespace sqlite
