// The store dump, get and set commands: the dump format, strict reading of values, and
// what each command does with a missing or unreadable file.
#include "platform/store/StoreTool.h"

#include "platform/store/LogCapture.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <limits>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs the dump, get and set commands against a store file in a temporary folder and compares exit
// codes, output and error text. The helpers give each call its own streams and return what was
// collected as an Outcome, so runs can be checked apart. The fixture seeds the file through
// ProgressStore directly, and the commands then open the same path themselves. The codes expected
// are 0 for success, 1 for a missing key, a missing file on reading or an unreadable file, and 2
// for a refused path or argument.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome dump(const fs::path& file) {
    std::ostringstream out, err;
    const int code = storeDump(file, out, err);
    return {code, out.str(), err.str()};
}

Outcome get(const fs::path& file, std::string_view key) {
    std::ostringstream out, err;
    const int code = storeGet(file, key, out, err);
    return {code, out.str(), err.str()};
}

Outcome set(const fs::path& file, std::string_view key, std::string_view type, std::string_view value) {
    std::ostringstream out, err;
    const int code = storeSet(file, key, type, value, out, err);
    return {code, out.str(), err.str()};
}

class StoreToolTest : public ::testing::Test {
protected:
    // Commits whatever fill sets, then lets go of the store on return, so that a command run next
    // does not meet a store still open here. The ASSERT macros return from this helper only: a
    // failure is recorded, but the calling test goes on.
    void write(const std::function<void(ProgressStore&)>& fill) {
        std::vector<std::string> messages;
        const auto store = ProgressStore::open(file, messages);
        ASSERT_NE(store, nullptr);
        fill(*store);
        ASSERT_TRUE(store->commit());
    }

    // Must stay declared before file, whose initialiser uses it; members are initialised in
    // declaration order.
    const TempFolder folder;
    const fs::path file = folder / "progress.sqlite";
};

TEST_F(StoreToolTest, DumpPrintsOneSortedLinePerKeyWithFloatsInTheirShortestExactForm) {
    write([](ProgressStore& s) {
        s.setFloat("Dinheiro", 2100.5f);
        s.setFloat("Carro1", 1.0f);
        s.setInt("somComprado", 3);
        s.setInt("neg", INT_MIN);
        s.setFloat("third", 0.1f);
        s.setFloat("big", FLT_MAX);
        s.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        s.setFloat("mz", -0.0f);
    });
    const Outcome run = dump(file);
    EXPECT_EQ(run.code, 0);
    EXPECT_THAT(run.err, IsEmpty());
    // The order is by bytes, so capitals come first and Dinheiro precedes big. Floats get the
    // fewest digits that still read back as the same value: the smallest denormal is about
    // 1.4e-45, yet 1e-45 is enough to name it. Negative zero keeps its sign.
    EXPECT_EQ(run.out,
              "Carro1 float 1\n"
              "Dinheiro float 2100.5\n"
              "big float 3.4028235e+38\n"
              "mz float -0\n"
              "neg int -2147483648\n"
              "somComprado int 3\n"
              "third float 0.1\n"
              "tiny float 1e-45\n");
}

TEST_F(StoreToolTest, EveryDumpedLineSetsBackTheSameValueBitForBit) {
    write([](ProgressStore& s) {
        for (const float value : {0.1f, 1.0f / 3.0f, 16777217.0f, -2.5e-38f, FLT_MAX, std::numeric_limits<float>::denorm_min()}) {
            // The key carries the value's bits as a decimal number, so the expected value travels
            // with the entry: 0.1f is stored under f1036831949.
            s.setFloat("f" + std::to_string(std::bit_cast<std::uint32_t>(value)), value);
        }
        s.setInt("i", INT_MAX);
    });
    const Outcome original = dump(file);
    const fs::path copy = folder / "copy.sqlite";
    std::istringstream lines(original.out);
    // Splitting on white space works because the keys and values written above contain none. The
    // first set also creates the copy.
    for (std::string key, type, value; lines >> key >> type >> value;) {
        ASSERT_EQ(set(copy, key, type, value).code, 0) << key << ' ' << value;
    }
    EXPECT_EQ(dump(copy).out, original.out);
    // Equal dumps alone would not reveal a loss that both printings share, so each float read back
    // is compared bit for bit with the number in its key.
    std::vector<std::string> messages;
    for (const StoreEntry& entry : ProgressStore::open(copy, messages)->entries()) {
        if (entry.type == StoreEntry::Type::Float) {
            EXPECT_EQ(entry.key, "f" + std::to_string(std::bit_cast<std::uint32_t>(entry.floatValue)));
        }
    }
}

TEST_F(StoreToolTest, GetPrintsTheValueAndSaysWhenTheKeyIsMissing) {
    write([](ProgressStore& s) {
        s.setFloat("Dinheiro", -250.0f);
        s.setInt("somComprado", 3);
    });
    {
        // Each key is read as its own type: no warning that it is read as the other.
        const LogCapture log;
        EXPECT_EQ(get(file, "Dinheiro").out, "-250\n");
        EXPECT_EQ(get(file, "somComprado").out, "3\n");
        EXPECT_THAT(log.at(LogLevel::Warning), IsEmpty());
    }
    const Outcome missing = get(file, "Carro9");
    EXPECT_EQ(missing.code, 1);
    EXPECT_THAT(missing.out, IsEmpty());
    EXPECT_THAT(missing.err, HasSubstr("has no key \"Carro9\""));
}

TEST_F(StoreToolTest, DumpAndGetRefuseAMissingFileWithoutCreatingIt) {
    // Both commands have run before the first check, as the list is built before the loop starts.
    for (const Outcome& run : {dump(file), get(file, "Dinheiro")}) {
        EXPECT_EQ(run.code, 1);
        EXPECT_THAT(run.err, HasSubstr(file.string() + " does not exist"));
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder / "deeper")) << "no folder is created either";
    // Here the parent folder is missing too, and reading must not create it on the way.
    EXPECT_EQ(dump(folder / "deeper" / "progress.sqlite").code, 1);
    EXPECT_FALSE(fs::exists(folder / "deeper"));
}

// A device, a FIFO or a folder is no save: refused as `run --save` refuses it, before SQLite
// makes a -journal beside it (in /dev, for /dev/null).
TEST_F(StoreToolTest, EveryCommandRefusesAPathThatIsNoRegularFile) {
    // Opening a FIFO for reading normally blocks until a writer appears, so a command that opened
    // the path before checking its kind could hang here.
    ASSERT_EQ(::mkfifo((folder / "pipe.sqlite").c_str(), 0600), 0);
    fs::create_directories(folder / "folder.sqlite");
    for (const fs::path& p : {folder / "pipe.sqlite", folder / "folder.sqlite"}) {
        SCOPED_TRACE(p.string());
        for (const Outcome& run : {dump(p), get(p, "Dinheiro"), set(p, "Dinheiro", "int", "1")}) {
            EXPECT_EQ(run.code, 2);
            EXPECT_THAT(run.err, HasSubstr("--save " + p.string() + ": " + p.string() + " is not a regular file"));
        }
        EXPECT_FALSE(fs::exists(p.string() + "-journal"));
        EXPECT_FALSE(fs::exists(p.string() + "-wal"));
    }
}

TEST_F(StoreToolTest, AnUnreadableFileIsReportedKeptAsideAndNothingIsSet) {
    for (const char* command : {"dump", "get", "set"}) {
        SCOPED_TRACE(command);
        // Scrambled anew for each command, because the one before has moved the bad file aside.
        writeBytes(file, "scrambled save");
        const std::string which = command;
        const Outcome run = which == "dump" ? dump(file) : which == "get" ? get(file, "Dinheiro") : set(file, "Dinheiro", "float", "5");
        // Even set reports failure here: the value is not written to the store that replaces the
        // bad file.
        EXPECT_EQ(run.code, 1);
        EXPECT_THAT(run.err, HasSubstr("could not be read (it is not an SQLite database); it was kept as"));
        EXPECT_THAT(run.out, IsEmpty());
        EXPECT_THAT(dump(file).out, IsEmpty()) << "nothing was set in the fresh store";
    }
}

// The code decides how result is compared: with 0 it must match the whole printed value, otherwise
// it need only occur somewhere in the error text.
struct SetCase {
    const char* type;
    const char* text;
    int code;
    const char* result;  // what get prints afterwards, or the error's words
};

// The limits are tested on both sides: 2147483647 is accepted and 2147483648 refused. Twenty nines
// overflow even 64 bits and must still be called out of range, not malformed. Minus zero becomes 0
// as an int but stays -0 as a float.
const SetCase kSetCases[] = {
    {"int", "42", 0, "42"},
    {"int", "-2147483648", 0, "-2147483648"},
    {"int", "2147483647", 0, "2147483647"},
    {"int", "-0", 0, "0"},
    {"float", "0.1", 0, "0.1"},
    {"float", "1e-3", 0, "0.001"},
    {"float", "-0", 0, "-0"},
    {"float", "3", 0, "3"},
    {"float", "3.4028235e38", 0, "3.4028235e+38"},
    {"int", "12abc", 2, "\"12abc\" is not a whole number"},
    {"int", "1.5", 2, "\"1.5\" is not a whole number"},
    {"int", "0x10", 2, "not a whole number"},
    {"int", " 12", 2, "not a whole number"},
    {"int", "12 ", 2, "not a whole number"},
    {"int", "+12", 2, "not a whole number"},
    {"int", "", 2, "not a whole number"},
    {"int", "2147483648", 2, "\"2147483648\" is out of range for an int"},
    {"int", "-2147483649", 2, "out of range for an int"},
    {"int", "99999999999999999999", 2, "out of range for an int"},
    {"float", "nan", 2, "\"nan\" is not a finite number"},
    {"float", "inf", 2, "\"inf\" is not a finite number"},
    {"float", "-infinity", 2, "not a finite number"},
    {"float", "1e40", 2, "\"1e40\" is out of range for a float"},
    {"float", "1.5x", 2, "\"1.5x\" is not a number"},
    {"float", "", 2, "is not a number"},
    {"float", "0x1p3", 2, "is not a number"},
    {"bool", "1", 2, "type \"bool\" is neither int nor float"},
    {"Int", "1", 2, "neither int nor float"},
};

TEST_F(StoreToolTest, SetReadsValuesStrictlyAndLeavesTheStoreAloneOnBadInput) {
    write([](ProgressStore& s) { s.setInt("k", 7); });
    for (const SetCase& c : kSetCases) {
        SCOPED_TRACE(std::string(c.type) + " \"" + c.text + "\"");
        const Outcome run = set(file, "k", c.type, c.text);
        EXPECT_EQ(run.code, c.code);
        if (c.code == 0) {
            // A successful set echoes the line that dump would print for the key, with the value
            // in its normal form: 1e-3 comes back as 0.001.
            EXPECT_EQ(run.out, std::string("k ") + c.type + " " + c.result + "\n");
            EXPECT_EQ(get(file, "k").out, std::string(c.result) + "\n");
            // Puts the int 7 back after each success, since the refused cases further down expect
            // to find it and a float case has changed the key's type as well.
            write([](ProgressStore& s) { s.setInt("k", 7); });
        } else {
            EXPECT_THAT(run.err, HasSubstr(c.result));
            EXPECT_EQ(get(file, "k").out, "7\n") << "the stored value is untouched";
        }
    }
}

TEST_F(StoreToolTest, SetCreatesAMissingStoreAndCanChangeAKeysType) {
    EXPECT_EQ(set(file, "somComprado", "int", "3").code, 0);
    EXPECT_EQ(set(file, "somComprado", "float", "2.5").code, 0);
    // A single line shows that the float replaced the int; the key does not exist once per type.
    EXPECT_EQ(dump(file).out, "somComprado float 2.5\n");
    // An empty key is refused as a bad argument, although its type and value are fine.
    EXPECT_EQ(set(file, "", "int", "1").code, 2);
}

}  // namespace
