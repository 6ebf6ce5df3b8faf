// The progress store: opening (and keeping aside an unreadable file), the in-memory values,
// and the end-of-frame commit.
#include "platform/store/ProgressStore.h"

#include "platform/core/Compat.h"
#include "platform/core/Log.h"
#include "platform/store/CheckpointThread.h"
#include "platform/store/MoveAside.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <mutex>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// "VLRJ": marks a file as ours, so that another program's SQLite database is never read as a save.
constexpr std::int64_t kApplicationId = 0x564C524A;
// inspect compares this number for equality and nothing here converts older files, so raising it
// alone makes each existing store unreadable: it would be kept aside and replaced by a fresh one.
constexpr int kSchemaVersion = 1;

// The table keeps the same rules as the store, so a hand edit cannot slip in a value that
// the next start would refuse.
constexpr const char* kCreateTable = R"(
    CREATE TABLE progress (
        key   TEXT PRIMARY KEY NOT NULL,
        type  TEXT NOT NULL,
        value NOT NULL,
        CHECK ((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
            OR (type = 'float' AND typeof(value) = 'real'))
    ) WITHOUT ROWID)";

// writeDirty binds these parameters by number. Type and value are replaced together, because a key
// that changes type would otherwise break the table's CHECK.
constexpr const char* kUpsert =
    "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// A checkpoint is asked for each time the log has grown by this many frames (pages) since
// the last restart: SQLite's own default, about 4 MB of log with 4 KB pages.
constexpr int kCheckpointFrames = 1000;

// While commits keep failing, the error line is repeated at most this often rather than
// every frame, and a commit that succeeds in between does not start the count again.
constexpr std::chrono::seconds kRepeatFailureLogEvery{10};

// Opening may wait this long for another process (a second game, the store tool) to let go.
constexpr int kOpenBusyTimeoutMs = 2000;

// Problems listed in an unreadable file's reason before "and N more".
constexpr std::size_t kListedProblems = 3;

std::string schemaVersionStatement() { return "PRAGMA user_version = " + std::to_string(kSchemaVersion); }

std::string describePath(const fs::path& file) { return file.empty() ? std::string("(in memory)") : file.string(); }

// The last two verdicts differ in what open does next: Unreadable moves the file aside and starts
// a fresh store, while Unavailable leaves it in place and gives up. A passing trouble such as a
// lock must therefore never be reported as Unreadable.
enum class Verdict { Readable, Pristine, Unreadable, Unavailable };

struct Inspection {
    // The default is the verdict that makes open leave the file alone.
    Verdict verdict = Verdict::Unavailable;
    std::string reason;
    std::vector<StoreEntry> entries;
};

// Extended result codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT. Only codes that speak about the file's contents become Unreadable; a busy
// file, an I/O error or lack of memory says nothing about the save.
Inspection fromError(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB) return {Verdict::Unreadable, "it is not an SQLite database", {}};
    if (primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT) {
        return {Verdict::Unreadable, "the database is damaged: " + sqlite::describeError(db, rc), {}};
    }
    return {Verdict::Unavailable, sqlite::describeError(db, rc), {}};
}

// Runs a statement that yields one integer. Returns the SQLite result code.
int queryInt(sqlite3* db, const char* sql, std::int64_t& value) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const sqlite::Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    // Callers need exactly one number, so a query that ends without a row counts as damage.
    // Passing SQLITE_DONE on would make fromError call the file Unavailable instead.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    value = sqlite3_column_int64(raw, 0);
    return SQLITE_OK;
}

// The text is fetched before its length, so that the byte count belongs to the UTF-8 form. Taking
// the length from SQLite also keeps embedded zero bytes; a null column becomes an empty string.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

const char* storageClassName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "null";
    }
}

// The shortest form of a double needs at most 24 characters, so 32 are enough. The end comes from
// result.ptr, since no terminating zero is relied on.
std::string shortest(double value) {
    std::array<char, 32> text{};
    const auto result = compat::toChars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

// Reads one row of the table; a row that breaks the store's rules adds a problem instead.
void readRow(sqlite3_stmt* row, std::vector<StoreEntry>& entries, std::vector<std::string>& problems) {
    // The column's TEXT affinity turns numbers into text but lets a blob through, so even the
    // table made by createSchema can hold such a key.
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        problems.push_back(std::string("a key that is ") + storageClassName(sqlite3_column_type(row, 0)) + " instead of text");
        return;
    }
    StoreEntry entry;
    entry.key = columnText(row, 0);
    const std::string where = "key \"" + entry.key + "\": ";
    const std::string type = columnText(row, 1);
    // Taken before the value is read as a number: SQLite leaves a column's type undefined once a
    // read has converted it.
    const int valueType = sqlite3_column_type(row, 2);
    if (type == "int") {
        // Read in 64 bits so that an oversized value is refused rather than wrapped: 2147483648 is
        // one past INT32_MAX and becomes a problem, not -2147483648.
        const std::int64_t value = sqlite3_column_int64(row, 2);
        if (valueType != SQLITE_INTEGER) {
            problems.push_back(where + "an int stored as " + storageClassName(valueType));
        } else if (value < INT32_MIN || value > INT32_MAX) {
            problems.push_back(where + "int value " + std::to_string(value) + " is out of range");
        } else {
            entry.type = StoreEntry::Type::Int;
            entry.intValue = static_cast<int>(value);
            entries.push_back(std::move(entry));
        }
    } else if (type == "float") {
        // The table's CHECK only asks for a real, so the range is enforced here: 1e39 is a finite
        // double but exceeds FLT_MAX (about 3.4e38), and casting it to float would be undefined.
        // Values in range are rounded to the nearest float.
        const double value = sqlite3_column_double(row, 2);
        if (valueType != SQLITE_FLOAT) {
            problems.push_back(where + "a float stored as " + storageClassName(valueType));
        } else if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
            problems.push_back(where + "float value " + shortest(value) + " is out of range");
        } else {
            entry.type = StoreEntry::Type::Float;
            entry.floatValue = static_cast<float>(value);
            entries.push_back(std::move(entry));
        }
    } else {
        problems.push_back(where + "type \"" + type + "\" is neither int nor float");
    }
}

// With five problems the text holds the first three, joined by "; ", and ends in "; and 2 more".
std::string listProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < kListedProblems; ++i) {
        if (i > 0) text += "; ";
        text += problems[i];
    }
    if (problems.size() > kListedProblems) {
        text += "; and " + std::to_string(problems.size() - kListedProblems) + " more";
    }
    return text;
}

// One bad row makes the whole file unreadable and drops the good entries too, so a store is never
// loaded with some of its keys silently missing. The loop still reads on after a bad row, to count
// every problem for the message.
Inspection readValues(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM progress", -1, &raw, nullptr);
    const sqlite::Statement statement(raw);
    // A missing table or column fails at prepare with the general SQLITE_ERROR, which fromError
    // would call Unavailable. Here it speaks about the contents, so it is sorted out first.
    if ((rc & 0xff) == SQLITE_ERROR) {
        return {Verdict::Unreadable, "its table of values is missing or malformed: " + sqlite::describeError(db, rc), {}};
    }
    if (rc != SQLITE_OK) return fromError(db, rc);

    Inspection result{Verdict::Readable, {}, {}};
    std::vector<std::string> problems;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) readRow(raw, result.entries, problems);
    // Rows read before an error are discarded: a read cut short must not pass for a smaller store.
    if (rc != SQLITE_DONE) return fromError(db, rc);
    if (!problems.empty()) return {Verdict::Unreadable, listProblems(problems), {}};
    return result;
}

// SQLite's own page-level check; cheap for a file of a few pages.
Inspection checkPages(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    // The argument stops the check after three findings, as many as listProblems shows. A sound
    // database answers with the single row "ok".
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(3)", -1, &raw, nullptr);
    const sqlite::Statement statement(raw);
    if (rc != SQLITE_OK) return fromError(db, rc);
    std::vector<std::string> findings;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) findings.push_back(columnText(raw, 0));
    if (rc != SQLITE_DONE) return fromError(db, rc);
    if (findings.size() == 1 && findings[0] == "ok") return {Verdict::Readable, {}, {}};
    return {Verdict::Unreadable, "the database is damaged: " + listProblems(findings), {}};
}

// Decides whether an open database is one of our stores, and reads it when it is. Reads only.
Inspection inspect(sqlite3* db) {
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    // These queries come before any look at the rows; a file that is no database, or is locked,
    // shows up here as a result code that fromError sorts.
    for (const auto& [sql, value] : {std::pair{"PRAGMA application_id", &applicationId}, std::pair{"PRAGMA user_version", &version},
                                     std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
        if (const int rc = queryInt(db, sql, *value); rc != SQLITE_OK) return fromError(db, rc);
    }
    // An empty file, or a store whose creation was cut short: nothing to lose, start it in place.
    if (applicationId == 0 && version == 0 && objects == 0) return {Verdict::Pristine, {}, {}};
    // Checked before the version, because another program's user_version means nothing here. A
    // database with tables but an application id of 0 also ends here.
    if (applicationId != kApplicationId) {
        return {Verdict::Unreadable, "it is an SQLite database of another program, not a progress store", {}};
    }
    if (version != kSchemaVersion) {
        const std::string versions =
            " (schema version " + std::to_string(version) + "; this game reads " + std::to_string(kSchemaVersion) + ")";
        if (version > kSchemaVersion) return {Verdict::Unreadable, "it was written by a newer game" + versions, {}};
        return {Verdict::Unreadable, "its schema version is unknown" + versions, {}};
    }
    // The rows first: a value that breaks the rules is named by its key, where the page check
    // would only report a failed CHECK constraint.
    Inspection values = readValues(db);
    if (values.verdict != Verdict::Readable) return values;
    if (Inspection pages = checkPages(db); pages.verdict != Verdict::Readable) return pages;
    return values;
}

// A null connection comes with Unavailable, but not the other way round: when inspect itself meets
// a lock or an I/O error, the verdict is Unavailable and the connection is still set.
struct Opened {
    sqlite::Connection db;
    Inspection inspection;
};

Opened openAndInspect(const fs::path& file) {
    std::string error;
    // No SQLITE_OPEN_CREATE: the file must be the one that was found.
    sqlite::Connection db = sqlite::openConnection(file, SQLITE_OPEN_READWRITE, error);
    if (!db) return {nullptr, {Verdict::Unavailable, error, {}}};
    // SQLite may quietly open a file read-only when write access is denied. Without this test the
    // store would load normally and then fail at every commit.
    if (sqlite3_db_readonly(db.get(), "main") == 1) return {nullptr, {Verdict::Unavailable, "the file is read-only", {}}};
    // Until the file has passed, closing must not copy its log into it either: a file kept
    // aside keeps the bytes it had.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    Inspection inspection = inspect(db.get());
    return {std::move(db), std::move(inspection)};
}

// Switches a file database to WAL. Returns false only on an SQLite error; a file system that
// cannot hold a WAL leaves the database in its rollback journal, which is still safe.
bool useWal(sqlite3* db, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
    const sqlite::Statement statement(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) {
        error = sqlite::describeError(db, rc);
        return false;
    }
    // In another mode SQLite does not call the WAL hook, so walFrames_ is not updated and
    // afterWrite asks for no checkpoints.
    if (columnText(raw, 0) != "wal") {
        logWarning("progress store: the file system cannot keep a write-ahead log; every commit will flush to disk");
    }
    return true;
}

// The journal mode is switched first because SQLite cannot enter WAL inside a transaction. The
// table, application id and version are then committed together, so a creation cut short leaves
// none of them and inspect finds the file Pristine next time.
bool createSchema(sqlite3* db, bool onFile, std::string& error) {
    if (onFile && !useWal(db, error)) return false;
    const std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateTable + ";" +
                            "PRAGMA application_id = " + std::to_string(kApplicationId) + ";" + schemaVersionStatement() + ";" + "COMMIT;";
    if (sqlite::execute(db, sql.c_str(), error)) return true;
    // A statement that fails after BEGIN can leave the transaction open, and autocommit is off
    // only then. Some errors make SQLite roll back by itself, after which another ROLLBACK would
    // be an error.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::string notOpened(const fs::path& file, const std::string& reason) {
    return "progress store " + describePath(file) + " could not be opened (" + reason + "); it was left as it was";
}

std::string notCreated(const fs::path& file, const std::string& reason) {
    return "progress store " + describePath(file) + " could not be created (" + reason + ")";
}

// The type counts as part of the value: float 1.0 over int 1 is a change and is written. Only the
// field that belongs to the type is compared.
bool sameValue(StoreEntry::Type type, int intValue, float floatValue, StoreEntry::Type oldType, int oldInt, float oldFloat) {
    if (type != oldType) return false;
    // Bits, not ==: -0 replacing 0 is a change that should reach the file.
    return type == StoreEntry::Type::Int ? intValue == oldInt
                                         : compat::bitCast<std::uint32_t>(floatValue) == compat::bitCast<std::uint32_t>(oldFloat);
}

}  // namespace

// A null result comes with a message giving the reason, but a message does not mean failure: a
// store started after an unreadable file was kept aside reports that as well. An existing file is
// first inspected and then used, started in place, left alone or moved aside, by its verdict.
std::unique_ptr<ProgressStore> ProgressStore::open(const fs::path& file, std::vector<std::string>& messages) {
    std::error_code ec;
    // Made absolute once, so that a later change of working directory cannot send the checkpoint
    // thread, which is given this path, to another file.
    const fs::path target = fs::absolute(file, ec);
    if (ec) {
        messages.push_back(notOpened(file, ec.message()));
        return nullptr;
    }
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        messages.push_back(notCreated(target, "cannot create the folder " + target.parent_path().string() + ": " + ec.message()));
        return nullptr;
    }

    // Only a name known to be unused skips the inspection. A dangling link counts as present, and
    // so does a failed lookup, whose type is none rather than not_found; neither leads to a new
    // file being created over it.
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) {
        Opened opened = openAndInspect(target);
        std::string error;
        switch (opened.inspection.verdict) {
            case Verdict::Readable:
                return attach(target, std::move(opened.db), opened.inspection.entries, messages);
            case Verdict::Pristine:
                if (!createSchema(opened.db.get(), true, error)) {
                    messages.push_back(notOpened(target, error));
                    return nullptr;
                }
                return attach(target, std::move(opened.db), {}, messages);
            case Verdict::Unavailable:
                messages.push_back(notOpened(target, opened.inspection.reason));
                return nullptr;
            case Verdict::Unreadable:
                break;
        }
        // The connection must be closed before the rename, since it holds the database and its log
        // open. NO_CKPT_ON_CLOSE is still set, so the log stays a separate file for moveAside to
        // carry along.
        opened.db.reset();
        const std::string& reason = opened.inspection.reason;
        const std::optional<fs::path> kept = moveAside(target, error);
        if (!kept) {
            messages.push_back("progress store " + target.string() + " could not be read (" + reason + ") and could not be kept aside (" +
                               error + "); it was left as it was");
            return nullptr;
        }
        messages.push_back("progress store " + target.string() + " could not be read (" + reason + "); it was kept as " + kept->string() +
                           " and a fresh store was started");
    }

    std::string error;
    sqlite::Connection db = sqlite::openConnection(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (db) sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    // Either step leaves its reason in error, so one message serves both.
    if (!db || !createSchema(db.get(), true, error)) {
        messages.push_back(notCreated(target, error));
        return nullptr;
    }
    return attach(target, std::move(db), {}, messages);
}

// Looks only at the marks that identify a store, not at its rows or schema version: a store with
// broken values or from a newer game still counts. Anything that cannot be opened or queried does
// not.
bool ProgressStore::isStoreFile(const fs::path& file) {
    std::error_code ec;
    if (fs::status(file, ec).type() != fs::file_type::regular) return false;
    // Zero bytes is what inspect calls Pristine, so open would start a store in it. The !ec test
    // keeps a failed size query from being taken as an answer.
    if (fs::file_size(file, ec) == 0 && !ec) return true;
    std::string error;
    // Read-write without create, as the game opens it: a write-ahead log is read too.
    const sqlite::Connection db = sqlite::openConnection(file, SQLITE_OPEN_READWRITE, error);
    if (!db) return false;
    // Closing after this look must not copy the log into the database.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    for (const auto& [sql, value] : {std::pair{"PRAGMA application_id", &applicationId}, std::pair{"PRAGMA user_version", &version},
                                     std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
        if (queryInt(db.get(), sql, *value) != SQLITE_OK) return false;
    }
    // The second half repeats inspect's test for Pristine; the two have to change together.
    return applicationId == kApplicationId || (applicationId == 0 && version == 0 && objects == 0);
}

std::unique_ptr<ProgressStore> ProgressStore::inMemory() {
    std::string error;
    std::vector<std::string> messages;
    // Each connection to ":memory:" gets a database of its own, so a checkpoint thread with a
    // second connection could not see this one. The empty path given to attach below is what
    // switches off WAL and checkpoints.
    sqlite::Connection db = sqlite::openConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db || !createSchema(db.get(), false, error)) {
        logError(notCreated({}, error));
        return nullptr;
    }
    std::unique_ptr<ProgressStore> store = attach({}, std::move(db), {}, messages);
    for (const std::string& message : messages) logError(message);
    return store;
}

ProgressStore::ProgressStore(fs::path file, sqlite::Connection db) : path_(std::move(file)), db_(std::move(db)) {}

std::unique_ptr<ProgressStore> ProgressStore::attach(const fs::path& file, sqlite::Connection db, const std::vector<StoreEntry>& entries,
                                                     std::vector<std::string>& messages) {
    std::string error;
    sqlite3* const raw = db.get();
    // The file has been accepted, so closing may again copy the log into it, undoing the setting
    // made by openAndInspect.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // NORMAL: a commit reaches the log with a plain write, which the kernel keeps when the process
    // dies; only checkpoints flush to disk (see docs/store.md).
    const bool ready = sqlite::execute(raw, "PRAGMA synchronous = NORMAL", error) && (file.empty() || useWal(raw, error));
    std::unique_ptr<ProgressStore> store(new ProgressStore(file, std::move(db)));
    if (!ready || !store->prepareStatements(error)) {
        messages.push_back(notOpened(file, error));
        return nullptr;
    }
    store->values_.reserve(entries.size());
    for (const StoreEntry& entry : entries) {
        // Loaded slots start clean; nothing is written until set changes one of them.
        store->values_.emplace(entry.key, Slot{entry.type, entry.intValue, entry.floatValue, false});
    }
    if (!file.empty()) store->startCheckpoints();
    // Left until last, because the WAL switch above may need to wait for another process. From
    // here on a locked file fails at once instead of stalling a frame, and the changes stay listed
    // for the next commit.
    sqlite3_busy_timeout(raw, 0);
    return store;
}

// The chain stops at the first failure, whose reason stays in error. The statements live as long
// as the store and are reused for each commit, which is why writeDirty resets them after each
// step.
bool ProgressStore::prepareStatements(std::string& error) {
    sqlite3* const db = db_.get();
    // IMMEDIATE takes the write lock at once, so a busy file fails before anything is written.
    return (begin_ = sqlite::prepare(db, "BEGIN IMMEDIATE", error)) && (upsert_ = sqlite::prepare(db, kUpsert, error)) &&
           (commit_ = sqlite::prepare(db, "COMMIT", error)) && (rollback_ = sqlite::prepare(db, "ROLLBACK", error));
}

void ProgressStore::startCheckpoints() {
    std::string error;
    checkpoints_ = CheckpointThread::start(path_, schemaVersionStatement(), error);
    if (!checkpoints_) {
        logWarning("progress store " + path_.string() + ": no checkpoint thread (" + error + "); SQLite will checkpoint during commits");
        return;
    }
    // Replaces SQLite's automatic checkpoint, which would flush the disk inside a frame's commit.
    sqlite3_wal_hook(db_.get(), &ProgressStore::onWalCommit, this);
    nextCheckpointAt_ = kCheckpointFrames;
}

ProgressStore::~ProgressStore() { closeFile(); }

// The checkpoint thread goes first: with checkpoints_ null, the last commit needs no gate and
// cannot be put off to a next frame that will not come.
void ProgressStore::closeFile() {
    checkpoints_.reset();
    if (!dirty_.empty()) commit();
    if (path_.empty()) return;
    // TRUNCATE copies the whole log into the database and then cuts the log to zero bytes.
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        logWarning("progress store " + path_.string() + ": final checkpoint not done (" + sqlite::describeError(db_.get(), rc) +
                   "); the next start completes it");
    }
}

bool ProgressStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

std::optional<StoreEntry::Type> ProgressStore::typeOf(std::string_view key) const {
    const Slot* slot = find(key);
    return slot ? std::optional(slot->type) : std::nullopt;
}

int ProgressStore::getInt(std::string_view key) const {
    const Slot* slot = find(key);
    if (!slot) return 0;
    if (slot->type == StoreEntry::Type::Int) return slot->intValue;
    // Truncated toward zero, and held to the int range.
    warnConverted(key, "a float", "an int");
    // NaN is tested first because it fails both comparisons. The upper limit is 2147483648.0f, as
    // INT_MAX has no exact float; the largest float below it, 2147483520, still fits. So 3.9 gives
    // 3, -3.9 gives -3 and 3e9 gives INT_MAX, with no out-of-range cast, which would be undefined.
    const float f = slot->floatValue;
    if (std::isnan(f)) return 0;
    if (f <= -2147483648.0f) return INT_MIN;
    if (f >= 2147483648.0f) return INT_MAX;
    return int(f);
}

float ProgressStore::getFloat(std::string_view key) const {
    const Slot* slot = find(key);
    if (!slot) return 0.0f;
    if (slot->type == StoreEntry::Type::Float) return slot->floatValue;
    warnConverted(key, "an int", "a float");
    // Whole numbers beyond 16777216 may be rounded: 16777217 reads as 16777216. The slot itself
    // keeps its int.
    return float(slot->intValue);
}

// A key written with the other type (by an older build, the store tool or a hand edit) is read
// as its number rather than as 0, so that the owner's next write keeps the player's value.
void ProgressStore::warnConverted(std::string_view key, const char* stored, const char* read) const {
    // Remembered per key, so that a value read every frame is logged once in the life of the
    // store.
    if (convertedKeys_.find(key) != convertedKeys_.end()) return;
    convertedKeys_.emplace(key);
    logWarning("progress store: key \"" + std::string(key) + "\" holds " + stored + " and is read as " + read + "; its value is converted");
}

void ProgressStore::setInt(std::string_view key, int value) { set(key, Slot{StoreEntry::Type::Int, value, 0.0f, false}); }

// A single such value would do wide harm. SQLite stores NaN as null, which breaks the CHECK and
// fails the transaction for all the other changed keys; infinity passes the CHECK, but readRow
// would then reject the whole file at the next start.
void ProgressStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        if (refusedKeys_.find(key) == refusedKeys_.end()) {
            refusedKeys_.emplace(key);
            logWarning("progress store: refused a non-finite float for key \"" + std::string(key) + "\"; the key keeps its value");
        }
        return;
    }
    set(key, Slot{StoreEntry::Type::Float, 0, value, false});
}

// True means that nothing failed, not that everything is on file: when the gate is taken, the
// changes stay in dirty_ for the next call. Use flush where the result must be certain.
bool ProgressStore::commit() {
    if (dirty_.empty()) return true;
    std::unique_lock<std::mutex> gate;
    if (checkpoints_) {
        if (const std::optional<std::string> error = checkpoints_->takeError()) {
            logWarning("progress store " + path_.string() + ": " + *error);
        }
        gate = checkpoints_->tryEnterWrite();
        if (!gate.owns_lock()) return true;  // the log is being restarted: next frame
    }
    return write(gate);
}

// Asks for the gate with enterWrite and goes on to write in any case, so true means that the
// transaction was committed.
bool ProgressStore::flush() {
    if (dirty_.empty()) return true;
    std::unique_lock<std::mutex> gate;
    if (checkpoints_) gate = checkpoints_->enterWrite();
    return write(gate) && dirty_.empty();
}

// On failure dirty_ and the flags are left as they were, so the next call retries the same keys
// with their latest values.
bool ProgressStore::write(std::unique_lock<std::mutex>& gate) {
    std::string error;
    if (!writeDirty(error)) {
        reportFailure(error);
        return false;
    }
    // Released once the transaction is over, before the bookkeeping and before afterWrite may wake
    // the checkpoint thread.
    if (gate.owns_lock()) gate.unlock();
    // Flags and list must be cleared together: a flag left set would keep set from listing that
    // key again, and its later changes would never be written.
    for (Values::value_type* entry : dirty_) entry->second.dirty = false;
    dirty_.clear();
    ++commits_;
    // Recovery is announced only if a failure line was logged since the last recovery, so a short
    // failure silenced by the repeat limit does not produce a puzzling "saved again".
    if (status_.failing && failureToldSinceRecovery_) {
        logInfo("progress store " + describePath(path_) + ": saved again after " + std::to_string(status_.failedAttempts) +
                " failed attempts");
        failureToldSinceRecovery_ = false;
    }
    status_ = {};
    afterWrite();
    return true;
}

bool ProgressStore::hasUnsavedChanges() const { return !dirty_.empty(); }

// Includes changes not yet committed. Sorting makes the result independent of the map's order; it
// compares bytes, so "Z" comes before "a".
std::vector<StoreEntry> ProgressStore::entries() const {
    std::vector<StoreEntry> result;
    result.reserve(values_.size());
    for (const auto& [key, slot] : values_) result.push_back({key, slot.type, slot.intValue, slot.floatValue});
    std::sort(result.begin(), result.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return result;
}

std::uint64_t ProgressStore::commitCount() const { return commits_; }

std::uint64_t ProgressStore::logRestartCount() const { return checkpoints_ ? checkpoints_->restartCount() : 0; }

fs::path ProgressStore::path() const { return path_; }

// Replaces the zero set by attach; with a longer wait, a commit can hold up its frame for that
// time when the file is locked.
void ProgressStore::setBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(db_.get(), static_cast<int>(timeout.count()));
}

const ProgressStore::Slot* ProgressStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void ProgressStore::set(std::string_view key, const Slot& value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else {
        Slot& slot = it->second;
        // Setting an unchanged value costs no write. Only the current value is compared, so going
        // from 1 to 2 and back to 1 between commits still writes the key once.
        if (sameValue(value.type, value.intValue, value.floatValue, slot.type, slot.intValue, slot.floatValue)) return;
        // Copied field by field to leave slot.dirty alone. Assigning the whole value would clear
        // the flag on a key already in dirty_ and list it twice.
        slot.type = value.type;
        slot.intValue = value.intValue;
        slot.floatValue = value.floatValue;
    }
    if (!it->second.dirty) {
        it->second.dirty = true;
        // The list points into values_, which relies on the map keeping its elements in place as
        // it grows, as std::unordered_map does. Removing an entry that is still listed would leave
        // a dangling pointer.
        dirty_.push_back(&*it);
    }
}

// Writes all the changed keys in one transaction, so the file gets either all of them or none.
// error must be empty on entry, since it also tells whether the loop below ended early.
bool ProgressStore::writeDirty(std::string& error) {
    sqlite3* const db = db_.get();
    // The error text is taken before the reset, and the reset happens on failure too, as the
    // statement will be used again.
    const auto step = [&](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) error = sqlite::describeError(db, rc);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    // Nothing is open yet if this fails, so there is nothing to roll back.
    if (!step(begin_.get())) return false;
    sqlite3_stmt* const upsert = upsert_.get();
    for (const Values::value_type* entry : dirty_) {
        const std::string& key = entry->first;
        const Slot& slot = entry->second;
        // SQLITE_STATIC spares a copy: the key belongs to the map and outlives the step, and the
        // next use binds a new one first.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (slot.type == StoreEntry::Type::Int) {
            sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 3, slot.intValue);
        } else {
            sqlite3_bind_text(upsert, 2, "float", 5, SQLITE_STATIC);
            // Widening a float to a double is exact, so the cast back in readRow does not round.
            sqlite3_bind_double(upsert, 3, static_cast<double>(slot.floatValue));
        }
        if (!step(upsert)) break;
    }
    if (error.empty() && step(commit_.get())) return true;
    // A COMMIT refused as busy leaves the transaction open, and the next BEGIN would then fail.
    // After some errors, such as a full disk, SQLite may already have rolled back, which
    // autocommit shows.
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
    }
    return false;
}

// Counts each failure but limits the lines. At 60 failing commits a second, the first is logged at
// once and the next line comes ten seconds later, as attempt 601 with 600 failures since the last
// line, its own included.
void ProgressStore::reportFailure(const std::string& error) {
    status_.failing = true;
    ++status_.failedAttempts;
    status_.reason = error;
    ++failuresSinceLine_;
    const auto now = std::chrono::steady_clock::now();
    // A steady clock keeps the interval right when the system time is changed.
    if (lastFailureLine_ && now - *lastFailureLine_ < kRepeatFailureLogEvery) return;
    std::string line = "progress store " + describePath(path_) + ": could not save " + std::to_string(dirty_.size()) + " changed keys (" +
                       error + "); they are kept in memory and retried every frame";
    if (status_.failedAttempts > 1) line += " (attempt " + std::to_string(status_.failedAttempts) + ")";
    if (lastFailureLine_ && failuresSinceLine_ > 1)
        line += "; " + std::to_string(failuresSinceLine_) + " failed attempts since the last such line";
    logError(line);
    lastFailureLine_ = now;
    failuresSinceLine_ = 0;
    failureToldSinceRecovery_ = true;
}

// walFrames_ was updated by onWalCommit during the COMMIT just made. After a request at 1003
// frames the next is due at 2003; without moving the mark, each later commit would ask again until
// the log restarted.
void ProgressStore::afterWrite() {
    if (checkpoints_ && walFrames_ >= nextCheckpointAt_) {
        checkpoints_->request();
        nextCheckpointAt_ = walFrames_ + kCheckpointFrames;
    }
}

// SQLite calls this on the committing thread, inside the COMMIT step. frames is the total now in
// the log, not the number added by this commit.
int ProgressStore::onWalCommit(void* self, sqlite3*, const char*, int frames) {
    auto* const store = static_cast<ProgressStore*>(self);
    // A restarted log is written from its beginning, so the total drops, say from 1200 to 3. The
    // mark, by then near 2200, must return to 1000 or the new log would grow far longer before its
    // first checkpoint.
    if (frames < store->walFrames_) store->nextCheckpointAt_ = kCheckpointFrames;  // the log restarted
    store->walFrames_ = frames;
    // Any other code would be returned as the result of COMMIT, and writeDirty would report a
    // failure although the data is already committed.
    return SQLITE_OK;
}
