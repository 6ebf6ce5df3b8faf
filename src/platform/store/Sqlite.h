// Owners and small helpers around the SQLite C interface, shared by the store's classes.
// Nothing outside src/platform/store/ includes this; it never exposes sqlite3.h.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite {

struct CloseConnection {
    void operator()(sqlite3* db) const;
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
};

using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Opens `file` (an absolute path, so that it is never taken for a "file:" address) with the
// given SQLITE_OPEN_* flags. On failure returns null and says why in `error`.
Connection openConnection(const std::filesystem::path& file, int flags, std::string& error);

Statement prepare(sqlite3* db, std::string_view sql, std::string& error);

// Runs one or more statements that return no rows.
bool execute(sqlite3* db, const char* sql, std::string& error);

// "disk I/O error (SQLITE_IOERR_WRITE)": SQLite's message for the last failure on `db`
// together with the name of the result code `rc`.
std::string describeError(sqlite3* db, int rc);

}  // namespace sqlite
