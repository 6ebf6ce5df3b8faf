// The progress store's values, type rules and commits, in memory and through the file.
#include "platform/store/ProgressStore.h"

#include "platform/store/LogCapture.h"
#include "platform/store/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace {

using ::testing::HasSubstr;

// Checks a ProgressStore through its public calls, on in-memory stores and on files in temporary
// folders. Table cases carry lambdas that write to a fresh store, and one shared loop then
// compares reads, warnings or transaction counts with the row. Tests that reopen a file end the
// first store's scope beforehand, so the second one reads what the file holds. Failed saves are
// provoked from outside, by a second raw SQLite connection that holds the write lock or plants a
// trigger. This helper opens a store and also fails the test if opening reports any message.
std::unique_ptr<ProgressStore> openClean(const std::filesystem::path& file) {
    std::vector<std::string> messages;
    std::unique_ptr<ProgressStore> store = ProgressStore::open(file, messages);
    EXPECT_THAT(messages, ::testing::IsEmpty());
    return store;
}

// Floats are compared by bit pattern because == calls 0.0f and -0.0f equal, while their bits
// (0x00000000 and 0x80000000) differ.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The expected values are what the getters give for key "k" after write has run on an empty store.
// The same row is checked before and after reopening, so it can't describe a difference between
// the two.
struct TypeCase {
    const char* behaviour;
    std::function<void(ProgressStore&)> write;
    bool hasKey;
    int intValue;
    float floatValue;
};

// Each write may touch only "k", the one key that is read back. Conversions to int truncate and
// clamp: 2.5f reads 2, 0.1f reads 0 and FLT_MAX reads INT_MAX. INT_MIN is -2^31, a power of two,
// so its float form is exact.
const TypeCase kTypeCases[] = {
    {"a missing key reads 0 as either type", [](ProgressStore&) {}, false, 0, 0.0f},
    {"an int reads back, and reads as its number as a float", [](ProgressStore& s) { s.setInt("k", -7); }, true, -7, -7.0f},
    {"a float reads back, and reads truncated as an int", [](ProgressStore& s) { s.setFloat("k", 2.5f); }, true, 2, 2.5f},
    {"a float set over an int makes it a float",
     [](ProgressStore& s) {
         // The int goes in first, so a store that kept the old type would read 3 instead of 1.5f
         // truncated to 1.
         s.setInt("k", 3);
         s.setFloat("k", 1.5f);
     },
     true, 1, 1.5f},
    {"an int set over a float makes it an int",
     [](ProgressStore& s) {
         s.setFloat("k", 1.5f);
         s.setInt("k", 3);
     },
     true, 3, 3.0f},
    {"the int extremes are kept", [](ProgressStore& s) { s.setInt("k", INT_MIN); }, true, INT_MIN, -2147483648.0f},
    {"the largest float is kept, and reads as the largest int", [](ProgressStore& s) { s.setFloat("k", FLT_MAX); }, true, INT_MAX, FLT_MAX},
    {"the smallest subnormal float is kept", [](ProgressStore& s) { s.setFloat("k", std::numeric_limits<float>::denorm_min()); }, true, 0,
     std::numeric_limits<float>::denorm_min()},
    {"negative zero stays negative", [](ProgressStore& s) { s.setFloat("k", -0.0f); }, true, 0, -0.0f},
    {"0.1 comes back as the same float", [](ProgressStore& s) { s.setFloat("k", 0.1f); }, true, 0, 0.1f},
    {"a NaN is refused and the key keeps its value",
     [](ProgressStore& s) {
         // The finite value comes first so that the refused NaN has something to leave in place:
         // both getters must still give 4.
         s.setFloat("k", 4.0f);
         s.setFloat("k", std::nanf(""));
     },
     true, 4, 4.0f},
    {"an infinity for a new key stores nothing", [](ProgressStore& s) { s.setFloat("k", std::numeric_limits<float>::infinity()); }, false,
     0, 0.0f},
};

// Both getters run whatever type was stored, so each row checks the native read and the converted
// one. The trace adds the stage, since the same row passes through here twice.
void expectReads(const ProgressStore& store, const TypeCase& c, const char* when) {
    SCOPED_TRACE(std::string(c.behaviour) + " (" + when + ")");
    EXPECT_EQ(store.hasKey("k"), c.hasKey);
    EXPECT_EQ(store.getInt("k"), c.intValue);
    EXPECT_EQ(bits(store.getFloat("k")), bits(c.floatValue)) << store.getFloat("k") << " vs " << c.floatValue;
}

TEST(ProgressStoreValues, TypeRulesHoldInMemoryAndAfterReopening) {
    for (const TypeCase& c : kTypeCases) {
        // A new folder for each case keeps one row's "k" out of the next, which matters for the
        // rows that expect no key. It is declared before the stores and so outlives them.
        const TempFolder folder;
        const auto file = folder / "progress.sqlite";
        {
            // The inner block destroys this store before the file is opened again, so the second
            // check reads the file and not a store that is still live.
            const auto store = openClean(file);
            ASSERT_NE(store, nullptr);
            c.write(*store);
            expectReads(*store, c, "in memory");
            EXPECT_TRUE(store->commit());
        }
        const auto reopened = openClean(file);
        ASSERT_NE(reopened, nullptr);
        expectReads(*reopened, c, "reopened");
    }
}

// A key written with the other type (by an older build, the store tool or a hand edit) reads
// as its number, and the log names the key once, however often it is read.
TEST(ProgressStoreValues, AKeyReadAsTheOtherTypeConvertsWithOneWarning) {
    struct Case {
        const char* behaviour;
        std::function<void(ProgressStore&)> write;
        bool readAsInt;
        double read;  // what the read gives, as a double so that both types fit
        // Counted over three reads of the same key, so 1 means that the second and third read
        // added no line.
        int warnings;
    };
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, and rounds to the
    // even one, 16777216. -2.7f gives -2, not -3, because truncation goes toward zero. 3e9f and
    // -3e9f lie outside the int range and clamp to its ends.
    const Case cases[] = {
        {"an int money key reads as a float", [](ProgressStore& s) { s.setInt("Dinheiro", 1500); }, false, 1500.0, 1},
        {"a negative int reads as a negative float", [](ProgressStore& s) { s.setInt("Dinheiro", -250); }, false, -250.0, 1},
        {"an int beyond 2^24 reads as the nearest float", [](ProgressStore& s) { s.setInt("Dinheiro", 16777217); }, false, 16777216.0, 1},
        {"a float index reads as an int", [](ProgressStore& s) { s.setFloat("Dinheiro", 4.0f); }, true, 4.0, 1},
        {"a float reads truncated toward zero", [](ProgressStore& s) { s.setFloat("Dinheiro", -2.7f); }, true, -2.0, 1},
        {"a float beyond the int range reads as the largest int", [](ProgressStore& s) { s.setFloat("Dinheiro", 3e9f); }, true,
         double(INT_MAX), 1},
        {"a float below the int range reads as the least int", [](ProgressStore& s) { s.setFloat("Dinheiro", -3e9f); }, true,
         double(INT_MIN), 1},
        {"a key of the read type warns nothing", [](ProgressStore& s) { s.setFloat("Dinheiro", 7.5f); }, false, 7.5, 0},
        {"a missing key reads 0 and warns nothing", [](ProgressStore&) {}, false, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const auto store = ProgressStore::inMemory();
        c.write(*store);
        // Created after the write, so the count below is about the reads alone.
        const LogCapture log;
        for (int i = 0; i < 3; ++i) {
            // A double holds every int and every float exactly, so the comparison needs no
            // tolerance.
            const double read = c.readAsInt ? double(store->getInt("Dinheiro")) : double(store->getFloat("Dinheiro"));
            EXPECT_EQ(read, c.read);
        }
        const auto warnings = log.at(LogLevel::Warning);
        // Has to be an ASSERT: on a wrong count the test must stop before warnings[0] is read from
        // what may be an empty list.
        ASSERT_EQ(int(warnings.size()), c.warnings);
        if (c.warnings) {
            EXPECT_THAT(warnings[0], HasSubstr("\"Dinheiro\""));
        }
    }
}

// The keys are set in the order Dinheiro, somComprado, Carro1, so a list in insertion order would
// fail. Type is checked before the value because it tells which of intValue and floatValue to look
// at.
TEST(ProgressStoreValues, EntriesAreSortedByKeyWithTheirTypes) {
    const auto store = ProgressStore::inMemory();
    store->setFloat("Dinheiro", 2100.0f);
    store->setInt("somComprado", 3);
    store->setFloat("Carro1", 1.0f);
    const std::vector<StoreEntry> entries = store->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "Carro1");
    EXPECT_EQ(entries[1].key, "Dinheiro");
    EXPECT_EQ(entries[1].type, StoreEntry::Type::Float);
    EXPECT_EQ(entries[1].floatValue, 2100.0f);
    EXPECT_EQ(entries[2].key, "somComprado");
    EXPECT_EQ(entries[2].type, StoreEntry::Type::Int);
    EXPECT_EQ(entries[2].intValue, 3);
}

// Three refused writes to one key and one to another must give two warnings, not four. Refused
// values also leave the store without unsaved changes, so they never cause a commit.
TEST(ProgressStoreValues, ANonFiniteFloatIsLoggedOncePerKey) {
    const auto store = ProgressStore::inMemory();
    const LogCapture log;
    for (int frame = 0; frame < 3; ++frame) store->setFloat("Dinheiro", std::nanf(""));
    store->setFloat("Carro1", -std::numeric_limits<float>::infinity());
    const auto warnings = log.at(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0], HasSubstr("\"Dinheiro\""));
    EXPECT_FALSE(store->hasUnsavedChanges());
}

// first is applied and committed to set a baseline, then second is applied on top. The flag
// commits tells whether second must leave unsaved changes and cost a transaction.
struct ChangeCase {
    const char* behaviour;
    std::function<void(ProgressStore&)> first;
    std::function<void(ProgressStore&)> second;
    bool commits;
};

// A change is judged by type and bits, not by numeric equality: 0.0f to -0.0f counts, and so does
// int 0 to float 0.0f, although == finds both pairs equal.
const ChangeCase kChangeCases[] = {
    {"the same int again is no change", [](ProgressStore& s) { s.setInt("k", 5); }, [](ProgressStore& s) { s.setInt("k", 5); }, false},
    {"the same float again is no change", [](ProgressStore& s) { s.setFloat("k", 0.1f); }, [](ProgressStore& s) { s.setFloat("k", 0.1f); },
     false},
    {"a refused NaN is no change", [](ProgressStore& s) { s.setFloat("k", 1.0f); },
     [](ProgressStore& s) { s.setFloat("k", std::nanf("")); }, false},
    {"another int is a change", [](ProgressStore& s) { s.setInt("k", 5); }, [](ProgressStore& s) { s.setInt("k", 6); }, true},
    {"negative zero over zero is a change", [](ProgressStore& s) { s.setFloat("k", 0.0f); },
     [](ProgressStore& s) { s.setFloat("k", -0.0f); }, true},
    {"the same number as the other type is a change", [](ProgressStore& s) { s.setInt("k", 0); },
     [](ProgressStore& s) { s.setFloat("k", 0.0f); }, true},
    {"a new key is a change", [](ProgressStore& s) { s.setInt("k", 0); }, [](ProgressStore& s) { s.setInt("other", 0); }, true},
};

TEST(ProgressStoreCommit, OnlyARealChangeCostsATransaction) {
    for (const ChangeCase& c : kChangeCases) {
        SCOPED_TRACE(c.behaviour);
        const auto store = ProgressStore::inMemory();
        c.first(*store);
        ASSERT_TRUE(store->commit());
        // Taken after the baseline commit, so the difference below belongs to the second write
        // alone.
        const std::uint64_t before = store->commitCount();
        c.second(*store);
        EXPECT_EQ(store->hasUnsavedChanges(), c.commits);
        // commit() returns true with nothing to save as well, so only the counter on the next line
        // shows whether a transaction ran.
        EXPECT_TRUE(store->commit());
        EXPECT_EQ(store->commitCount() - before, c.commits ? 1u : 0u);
        EXPECT_FALSE(store->hasUnsavedChanges());
    }
}

TEST(ProgressStoreCommit, SixteenUnchangedKeysEveryFrameCostNothing) {
    const TempFolder folder;
    const auto store = openClean(folder / "progress.sqlite");
    // One frame writes Dinheiro and Carro1 to Carro15, sixteen keys, with the same values each
    // time.
    const auto writeFrame = [&] {
        store->setFloat("Dinheiro", 1500.0f);
        for (int car = 1; car <= 15; ++car) store->setFloat("Carro" + std::to_string(car), car == 1 ? 1.0f : 0.0f);
    };
    writeFrame();
    ASSERT_TRUE(store->commit());
    EXPECT_EQ(store->commitCount(), 1u);
    for (int frame = 0; frame < 100; ++frame) {
        writeFrame();
        ASSERT_TRUE(store->commit());
    }
    // 101 calls to commit() have been made by now, and only the first had anything to write.
    EXPECT_EQ(store->commitCount(), 1u);
}

TEST(ProgressStoreCommit, AllChangedKeysGoInOneTransaction) {
    const TempFolder folder;
    const auto file = folder / "progress.sqlite";
    {
        const auto store = openClean(file);
        // Fifty separate changes pile up before the single commit(), and the counter goes up by
        // transactions, not by keys.
        for (int i = 0; i < 50; ++i) store->setInt("key" + std::to_string(i), i);
        ASSERT_TRUE(store->commit());
        EXPECT_EQ(store->commitCount(), 1u);
    }
    const auto reopened = openClean(file);
    EXPECT_EQ(reopened->entries().size(), 50u);
    EXPECT_EQ(reopened->getInt("key49"), 49);
}

TEST(ProgressStoreCommit, ClosingSavesWhatTheLastFrameChanged) {
    const TempFolder folder;
    const auto file = folder / "progress.sqlite";
    // The temporary store is destroyed at the end of this statement without a call to commit(), so
    // the value can reach the file only through closing.
    openClean(file)->setFloat("Dinheiro", 99.5f);
    EXPECT_EQ(openClean(file)->getFloat("Dinheiro"), 99.5f);
}

// Another process holding the write lock (the store tool, a second game) makes commits fail.
class WriteLockHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. The file must already exist, because the flags don't include SQLITE_OPEN_CREATE. The
    // check is an EXPECT since gtest's ASSERT macros can't be used in a constructor.
    explicit WriteLockHolder(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLockHolder() { release(); }
    void release() {
        // Makes release() harmless the second time: tests call it by hand to free the lock early,
        // and the destructor calls it again.
        if (db_ == nullptr) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(ProgressStoreCommit, AFailedCommitKeepsTheChangesLogsOnceAndRetries) {
    const TempFolder folder;
    const auto file = folder / "progress.sqlite";
    {
        const auto store = openClean(file);
        // Committed before the lock is taken, so the later change replaces a saved value and the
        // counter stands at 1.
        store->setInt("Carro2", 0);
        ASSERT_TRUE(store->commit());

        // Declared after the store and therefore destroyed before it, so the lock is gone by the
        // time the store closes, even if an ASSERT leaves the block early.
        WriteLockHolder lock(file);
        const LogCapture log;
        store->setInt("Carro2", 1);
        EXPECT_FALSE(store->commit());
        EXPECT_FALSE(store->commit());
        // A failed commit must not drop the pending change. The commit after release() writes it
        // without another setInt.
        EXPECT_TRUE(store->hasUnsavedChanges());
        EXPECT_EQ(store->commitCount(), 1u);
        const auto errors = log.at(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << "one line for a run of failures";
        EXPECT_THAT(errors[0], HasSubstr(file.string()));
        EXPECT_THAT(errors[0], HasSubstr("could not save 1 changed keys"));
        EXPECT_THAT(errors[0], HasSubstr("locked"));

        lock.release();
        EXPECT_TRUE(store->commit());
        EXPECT_FALSE(store->hasUnsavedChanges());
        // The two failed attempts don't count: one commit before the lock and one after it make 2.
        EXPECT_EQ(store->commitCount(), 2u);
        EXPECT_THAT(log.at(LogLevel::Info), ::testing::Contains(HasSubstr("saved again after 2 failed attempts")));
    }
    EXPECT_EQ(openClean(file)->getInt("Carro2"), 1);
}

TEST(ProgressStoreCommit, FailuresAreToldAndLoggedRarelyEvenWhenCommitsSucceedInBetween) {
    const TempFolder folder;
    const auto file = folder / "progress.sqlite";
    const auto store = openClean(file);
    const LogCapture log;
    // A second game on the file: every other commit finds it locked.
    for (int i = 0; i < 200; ++i) {
        WriteLockHolder lock(file);
        // The value differs in each round, so there is always something to save and the commit
        // really runs into the lock.
        store->setInt("Dinheiro", i);
        EXPECT_FALSE(store->commit());
        const ProgressStore::SaveStatus& status = store->saveStatus();
        EXPECT_TRUE(status.failing);
        // Stays 1 in every round because the successful commit in between ends the run of
        // failures.
        EXPECT_EQ(status.failedAttempts, 1u);
        EXPECT_THAT(status.reason, HasSubstr("locked"));
        lock.release();
        EXPECT_TRUE(store->commit());
        EXPECT_FALSE(store->saveStatus().failing);
    }
    // The 200 failures are 200 separate runs, so a log limit that was reset by each success would
    // give 200 lines here.
    EXPECT_EQ(log.at(LogLevel::Error).size(), 1u) << "one line for ten seconds of failures, whatever succeeded between them";
    EXPECT_EQ(log.at(LogLevel::Info).size(), 1u);
    EXPECT_EQ(store->getInt("Dinheiro"), 199);
}

TEST(ProgressStoreCommit, AWriteRefusedByTheFileKeepsWhatWasCommittedAndFlushSaysSo) {
    const TempFolder folder;
    const auto file = folder / "progress.sqlite";
    const auto store = openClean(file);
    // This row has to be committed first: the trigger below fires on UPDATE, so only a write to a
    // key already in the table is refused.
    store->setInt("Dinheiro", 30000);
    ASSERT_TRUE(store->commit());
    // A write the file refuses, as a full disk would: a trigger on the table.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // RAISE(ABORT) undoes the statement and hands its text to the writer as the error message,
    // which is how the reason checked below comes about.
    ASSERT_EQ(
        sqlite3_exec(other, "CREATE TRIGGER full BEFORE UPDATE ON progress BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    store->setInt("Dinheiro", 3000000);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->saveStatus().failing);
    EXPECT_THAT(store->saveStatus().reason, HasSubstr("database or disk is full"));
    EXPECT_TRUE(store->hasUnsavedChanges());
    // Read through the other connection, which sees only committed data. The store itself would
    // answer with its pending 3000000.
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM progress WHERE key = 'Dinheiro'", -1, &read, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(read, 0), 30000) << "what was committed stays";
    // sqlite3_close refuses to close a connection that still has an unfinalized statement.
    sqlite3_finalize(read);
    ASSERT_EQ(sqlite3_exec(other, "DROP TRIGGER full", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // With the trigger gone, the change kept from the failed flush is saved without being set
    // again.
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->saveStatus().failing);
}

TEST(ProgressStoreFile, OnlyASaveOfOursIsAStoreFile) {
    const TempFolder folder;
    // The temporary store closes at the end of the statement, which leaves a saved file behind.
    openClean(folder / "ours.sqlite")->setInt("Dinheiro", 1);
    writeBytes(folder / "empty.sqlite", "");
    writeBytes(folder / "notes.txt", "a text file\n");
    sqlite3* db = nullptr;
    // sqlite3_open creates the missing file, and the table makes it a valid database that is still
    // not a store.
    sqlite3_open((folder / "theirs.sqlite").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::filesystem::create_directories(folder / "folder");
    // An empty file is accepted but a missing one is not, so the check is about what is on disk
    // and not about whether a store could be created there.
    const std::pair<const char*, bool> cases[] = {{"ours.sqlite", true},    {"empty.sqlite", true}, {"notes.txt", false},
                                                  {"theirs.sqlite", false}, {"folder", false},      {"missing.sqlite", false}};
    for (const auto& [name, ours] : cases) EXPECT_EQ(ProgressStore::isStoreFile(folder / name), ours) << name;
    // Asking about a file must not alter it.
    EXPECT_EQ(readBytes(folder / "notes.txt"), "a text file\n");
}

TEST(ProgressStoreCheckpoint, TheLogStaysBoundedWhileFramesKeepCommitting) {
    const TempFolder folder;
    const auto file = folder / "progress.sqlite";
    auto walFile = file;
    // SQLite names its write-ahead log by adding "-wal" to the database's file name. += appends to
    // the name itself, where /= would add a path component.
    walFile += "-wal";
    std::uintmax_t largestLog = 0;
    {
        const auto store = openClean(file);
        // Bounds the loop if the log never restarts. The count is checked after the loop, so
        // running out of time shows up as a failure.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int frame = 0;
        while (store->logRestartCount() < 3 && std::chrono::steady_clock::now() < deadline) {
            // A new number each frame makes every commit a real transaction that adds to the log.
            store->setFloat("Dinheiro", static_cast<float>(++frame));
            store->setInt("frame", frame);
            ASSERT_TRUE(store->commit());
            std::error_code ec;
            // On an error file_size returns the largest uintmax_t, which would then break the
            // upper bound checked below.
            largestLog = std::max(largestLog, std::filesystem::file_size(walFile, ec));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_GE(store->logRestartCount(), 3u);
        // Restarts come every thousand frames or so: the log never holds more than a few thousand pages.
        EXPECT_LT(largestLog, 3u * 1000u * (4096u + 24u));
        EXPECT_EQ(store->getInt("frame"), frame);
    }
    std::error_code ec;
    // SQLite normally deletes the log when the last connection closes, so a missing file passes as
    // well as an empty one.
    EXPECT_TRUE(!std::filesystem::exists(walFile, ec) || std::filesystem::file_size(walFile, ec) == 0)
        << "closing copies the whole log back";
}

TEST(ProgressStoreFile, TheStoreCreatesItsFoldersAndKnowsItsPath) {
    const TempFolder folder;
    // Neither "deep" nor "er" exists yet, so opening has to create both levels.
    const auto file = folder / "deep" / "er" / "progress.sqlite";
    const auto store = openClean(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->path(), file);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ProgressStore::inMemory()->path(), std::filesystem::path());
}

}  // namespace
