// The `vilarejo store dump|get|set` commands.
#include "platform/store/StoreTool.h"

#include "platform/core/Compat.h"
#include "platform/core/NumberText.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SavePath.h"

#include <array>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
// Returned only by storeSet(), when parseEntry() refuses its arguments.
constexpr int kBadArguments = 2;

// A running game may hold the write lock for a moment; the tool can afford to wait for it.
constexpr std::chrono::milliseconds kToolBusyTimeout{5000};

const char* typeName(StoreEntry::Type type) { return type == StoreEntry::Type::Int ? "int" : "float"; }

std::string formatValue(const StoreEntry& entry) {
    std::array<char, 32> text{};
    const auto result = entry.type == StoreEntry::Type::Int ? compat::toChars(text.data(), text.data() + text.size(), entry.intValue)
                                                            : compat::toChars(text.data(), text.data() + text.size(), entry.floatValue);
    return std::string(text.data(), result.ptr);
}

// An int key coins holding 12 prints as "coins int 12".
void printEntry(const StoreEntry& entry, std::ostream& out) {
    out << entry.key << ' ' << typeName(entry.type) << ' ' << formatValue(entry) << '\n';
}

// Whether `file` can be a save, as `run --save` asks: a device, a FIFO, a folder or a log is
// refused before SQLite makes anything beside it (a -journal in /dev).
bool savePathOk(const fs::path& file, std::ostream& err) {
    if (const auto problem = savePathProblem(file)) {
        err << "--save " << file.string() << ": " << *problem << "; give a save file such as progress.sqlite\n";
        return false;
    }
    return true;
}

// Opens the store for the tool. Messages from opening go to `err`; a store whose file had to
// be kept aside is refused too, so that nothing is read from or written to a surprise.
std::unique_ptr<ProgressStore> openForTool(const fs::path& file, bool mustExist, std::ostream& err) {
    std::error_code ec;
    // ProgressStore::open() creates a missing file, so commands that only read have to look first.
    // With ec given, exists() answers false instead of throwing when the path cannot be examined,
    // and the same message is shown.
    if (mustExist && !fs::exists(file, ec)) {
        err << "progress store " << file.string() << " does not exist\n";
        return nullptr;
    }
    std::vector<std::string> messages;
    std::unique_ptr<ProgressStore> store = ProgressStore::open(file, messages);
    for (const std::string& message : messages) err << message << '\n';
    // A store can come back together with a message, when a damaged file was renamed and a fresh
    // one started. Returning null then destroys that store and closes its file, and the command
    // ends with kFailed.
    if (!store || !messages.empty()) return nullptr;
    store->setBusyTimeout(kToolBusyTimeout);
    return store;
}

// A value of the entry's type, or nothing with why the text is not one in `error`.
template <class T>
std::optional<T> parseValue(std::string_view text, const char* notANumber, const char* outOfRange, std::string& error) {
    T value{};
    const NumberRead read = readWhole(text, value);
    if (read == NumberRead::Ok) return value;
    // The quoted text is followed by the reason. For an int, 3000000000 exceeds 2147483647 and
    // gets the outOfRange wording; any result that is not named here falls through to notANumber.
    error = "\"" + std::string(text) + "\" " +
            (read == NumberRead::OutOfRange  ? outOfRange
             : read == NumberRead::NotFinite ? "is not a finite number"
                                             : notANumber);
    return std::nullopt;
}

std::optional<int> parseInt(std::string_view text, std::string& error) {
    return parseValue<int>(text, "is not a whole number", "is out of range for an int (-2147483648 to 2147483647)", error);
}

std::optional<float> parseFloat(std::string_view text, std::string& error) {
    return parseValue<float>(text, "is not a number", "is out of range for a float", error);
}

// The entry that `type` and `valueText` describe, or nothing with the reason in `error`.
std::optional<StoreEntry> parseEntry(std::string_view key, std::string_view type, std::string_view valueText, std::string& error) {
    if (key.empty()) {
        error = "the key is empty";
        return std::nullopt;
    }
    // The value field of the other type keeps its default 0, which is harmless because readers
    // choose the field by type.
    StoreEntry entry;
    entry.key = std::string(key);
    if (type == "int") {
        const std::optional<int> value = parseInt(valueText, error);
        if (!value) return std::nullopt;
        entry.type = StoreEntry::Type::Int;
        entry.intValue = *value;
    } else if (type == "float") {
        const std::optional<float> value = parseFloat(valueText, error);
        if (!value) return std::nullopt;
        entry.type = StoreEntry::Type::Float;
        entry.floatValue = *value;
    } else {
        error = "type \"" + std::string(type) + "\" is neither int nor float";
        return std::nullopt;
    }
    return entry;
}

}  // namespace

int storeDump(const fs::path& file, std::ostream& out, std::ostream& err) {
    if (!savePathOk(file, err)) return kBadArguments;
    const std::unique_ptr<ProgressStore> store = openForTool(file, true, err);
    if (!store) return kFailed;
    for (const StoreEntry& entry : store->entries()) printEntry(entry, out);
    return kDone;
}

int storeGet(const fs::path& file, std::string_view key, std::ostream& out, std::ostream& err) {
    if (!savePathOk(file, err)) return kBadArguments;
    const std::unique_ptr<ProgressStore> store = openForTool(file, true, err);
    if (!store) return kFailed;
    const std::optional<StoreEntry::Type> type = store->typeOf(key);
    if (!type) {
        err << "progress store " << file.string() << " has no key \"" << key << "\"\n";
        return kFailed;
    }
    // Read as its own type only: the other read would warn that the key is read as the other type.
    StoreEntry entry{std::string(key), *type, 0, 0};
    if (*type == StoreEntry::Type::Int)
        entry.intValue = store->getInt(key);
    else
        entry.floatValue = store->getFloat(key);
    out << formatValue(entry) << '\n';
    return kDone;
}

int storeSet(const fs::path& file, std::string_view key, std::string_view type, std::string_view valueText, std::ostream& out,
             std::ostream& err) {
    std::string error;
    const std::optional<StoreEntry> entry = parseEntry(key, type, valueText, error);
    if (!entry) {
        err << "store set: " << error << '\n';
        return kBadArguments;
    }
    if (!savePathOk(file, err)) return kBadArguments;
    const std::unique_ptr<ProgressStore> store = openForTool(file, false, err);
    if (!store) return kFailed;
    if (entry->type == StoreEntry::Type::Int) {
        store->setInt(entry->key, entry->intValue);
    } else {
        store->setFloat(entry->key, entry->floatValue);
    }
    if (!store->commit()) {
        err << "progress store " << file.string() << ": \"" << entry->key << "\" could not be saved (the log line above says why)\n";
        return kFailed;
    }
    printEntry(*entry, out);
    return kDone;
}
