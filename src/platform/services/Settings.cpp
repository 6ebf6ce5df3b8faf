// Settings from JSON with the defaults the engine and the game register.
#include "platform/services/Settings.h"

#include "platform/core/NumberText.h"
#include "platform/core/JsonText.h"
#include "platform/services/WholeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

// Keeps the current values in one map and the defaults in another, which also decides the keys a
// file may set. The values start as a copy of the defaults; load accepts only a plain file and
// passes its text to loadText, which checks and assigns entry by entry, so one bad entry costs
// only itself. write goes the other way and merges chosen keys into the file on disk. A default
// added at run time must be registered before the file is read, or its key is reported as unknown
// and ignored.
Settings& Settings::global() {
    static Settings s;
    return s;
}

namespace {

std::map<std::string, std::string>& defaultValues() {
    static std::map<std::string, std::string> d = {
        {setting::OfflineAdLoads, "fill"}, {setting::OfflineAdEnding, "player"}, {setting::SoundVolume, "1"}, {setting::QualityPreset, ""},
        {setting::DayLength, "24"},        {setting::Weather, "clear"},          {setting::Language, ""},
    };
    return d;
}

// The registered checks of keys that take only some values.
std::map<std::string, Settings::Check>& checks() {
    static std::map<std::string, Settings::Check> c;
    return c;
}

}  // namespace

const std::map<std::string, std::string>& Settings::defaults() { return defaultValues(); }

void Settings::addDefault(const std::string& key, const std::string& value, Check check) {
    const bool known = defaultValues().count(key) != 0;
    defaultValues()[key] = value;
    if (check) checks()[key] = std::move(check);
    if (!known) global().values_.emplace(key, value);
}

namespace {

namespace fs = std::filesystem;

// Where one member of the file's top-level object lies in its text.
struct MemberSpan {
    size_t keyBegin, keyEnd, valueBegin, valueEnd;
};

size_t skipSpace(const std::string& t, size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    return i;
}
size_t skipString(const std::string& t, size_t i) {
    for (++i; i < t.size() && t[i] != '"'; ++i)
        if (t[i] == '\\') ++i;
    return i + 1;
}
size_t skipValue(const std::string& t, size_t i) {
    if (t[i] == '"') return skipString(t, i);
    if (t[i] != '{' && t[i] != '[') {
        while (i < t.size() && std::string_view(",}] \t\r\n").find(t[i]) == std::string_view::npos) ++i;
        return i;
    }
    size_t depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i] == '"') {
            i = skipString(t, i) - 1;
        } else if (t[i] == '{' || t[i] == '[') {
            ++depth;
        } else if ((t[i] == '}' || t[i] == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return i;
}

// The members of `text`, a JSON object the reader has accepted, and where its closing brace is.
std::vector<MemberSpan> members(const std::string& t, size_t& close) {
    std::vector<MemberSpan> out;
    size_t i = skipSpace(t, skipSpace(t, 0) + 1);
    while (i < t.size() && t[i] == '"') {
        MemberSpan m{};
        m.keyBegin = i;
        m.keyEnd = i = skipString(t, i);
        i = skipSpace(t, skipSpace(t, i) + 1);  // past the colon
        m.valueBegin = i;
        m.valueEnd = i = skipValue(t, i);
        out.push_back(m);
        i = skipSpace(t, i);
        if (i < t.size() && t[i] == ',') i = skipSpace(t, i + 1);
    }
    close = i;
    return out;
}

std::string jsonString(const std::string& v) { return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// `text` with the string values of `values` in place of those keys' values (every copy of a
// key given twice), and the keys it lacks added at the end; everything else stays as it was
// written, byte for byte (numbers the game does not know keep their digits).
std::string withValues(const std::string& text, const std::vector<std::pair<std::string, std::string>>& values) {
    size_t close = 0;
    const std::vector<MemberSpan> spans = members(text, close);
    std::vector<bool> found(values.size());
    std::string out;
    size_t at = 0;
    for (const MemberSpan& m : spans) {
        std::string key;
        try {
            key = nlohmann::json::parse(text.substr(m.keyBegin, m.keyEnd - m.keyBegin)).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            continue;
        }
        for (size_t k = 0; k < values.size(); ++k)
            if (values[k].first == key) {
                out += text.substr(at, m.valueBegin - at) + jsonString(values[k].second);
                at = m.valueEnd;
                found[k] = true;
            }
    }
    std::string added;
    for (size_t k = 0; k < values.size(); ++k)
        if (!found[k])
            added += std::string(added.empty() && spans.empty() ? "\n" : ",\n") + "  " + jsonString(values[k].first) + ": " +
                     jsonString(values[k].second);
    if (added.empty()) return out + text.substr(at);
    const size_t insertAt = spans.empty() ? close : spans.back().valueEnd;
    out += text.substr(at, insertAt - at) + added + (spans.empty() ? "\n" : "");
    return out + text.substr(insertAt);
}

// An exclusive lock on the settings folder around a read, change and write, so two games
// changing settings at once each keep the other's change. Waits up to two seconds for it,
// looking every millisecond: a writer that sleeps long between looks loses the lock to one
// that takes it again at once, time after time, on a loaded machine.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        for (int tries = 0; fd_ >= 0 && tries < 2000; ++tries) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

}  // namespace

bool Settings::write(const fs::path& given, const std::vector<std::string>& keys, std::string& error) const {
    const auto refuse = [&](const std::string& what) {
        error = given.string() + ": " + what + "; the change was not saved";
        return false;
    };
    // A link is kept, and its target written in its place.
    std::error_code ec;
    fs::path file = given;
    if (fs::symlink_status(given, ec).type() == fs::file_type::symlink) {
        file = fs::weakly_canonical(given, ec);
        if (ec) return refuse("is a link that cannot be followed");
    }
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    const FolderLock lock(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    if (!lock.held()) return refuse("is being changed by another program");

    std::string text = "{}";
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (fd >= 0) {
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        const bool writable = regular && (st.st_mode & 0200) && ::access(file.c_str(), W_OK) == 0;
        bool readWhole = regular;
        if (regular) {
            text.assign(size_t(st.st_size), '\0');
            size_t got = 0;
            while (got < text.size()) {
                const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += size_t(n);
            }
            readWhole = got == text.size();
        }
        ::close(fd);
        if (!regular) return refuse("is not a regular file");
        if (!writable) return refuse("is read-only");
        if (!readWhole) return refuse("cannot be read");
        // Only a file the reader takes is rewritten: anything else is the player's to mend.
        const JsonReadResult r = readJsonText(text);
        if (!r.error.empty()) return refuse("is not valid JSON (" + r.error + ")");
        if (!r.value.is_object()) return refuse("is not a settings object the game can keep");
    }
    std::vector<std::pair<std::string, std::string>> values;
    for (const std::string& key : keys) values.emplace_back(key, getString(key));
    std::string written = withValues(text, values);
    if (written.empty() || written.back() != '\n') written += "\n";
    std::string why;
    if (!replaceWholeFile(file, written, why)) return refuse("cannot be written (" + why + ")");
    return true;
}

namespace {

// What is wrong with a value of `key`, for keys that take only some values.
std::optional<std::string> valueProblem(const std::string& key, const std::string& value) {
    static const std::map<std::string, std::vector<std::string>> choices = {
        {setting::OfflineAdLoads, {"fill", "no-fill", "fail"}},
        {setting::OfflineAdEnding, {"player", "complete", "early"}},
        {setting::Weather, {"clear", "overcast", "rain", "fog", "changing"}},
    };
    if (auto it = choices.find(key); it != choices.end()) {
        for (const std::string& c : it->second)
            if (value == c) return std::nullopt;
        std::string list;
        for (const std::string& c : it->second) list += (list.empty() ? "" : ", ") + c;
        return "must be one of " + list;
    }
    if (auto it = checks().find(key); it != checks().end()) return it->second(value);
    return std::nullopt;
}

}  // namespace

// Replaces the whole map, so values set under keys without a default disappear as well.
void Settings::reset() { values_ = defaults(); }

std::string Settings::getString(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

std::filesystem::path Settings::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative path here is passed over, as the XDG base directory rules ask, and HOME decides.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "vilarejo" / "settings.json";
    const char* home = std::getenv("HOME");
    // Without HOME the path is relative to the working directory.
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "vilarejo" / "settings.json";
}

bool Settings::load(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::error_code ec;
    // Follows symbolic links, so a link to a plain file is accepted and a dangling one counts as
    // missing. Other failures give a type that is not regular and are reported below.
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return true;
    // A FIFO or a device would block the start or never end; only a plain file is read.
    if (status.type() != std::filesystem::file_type::regular) {
        problems.push_back(file.string() + ": is not a regular file; the default settings are used");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(file.string() + ": cannot be read; the default settings are used");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str(), file.string(), problems);
}

// Accepted values are laid over those already held, and nothing is reset first. False means that
// something was reported, not that nothing was applied: the good entries beside a bad one still
// take effect.
bool Settings::loadText(const std::string& text, const std::string& where, std::vector<std::string>& problems) {
    // The messages never quote the text: a value may be a secret.
    const JsonReadResult r = readJsonText(text);
    if (!r.error.empty()) {
        problems.push_back(where + ": is not valid JSON (" + r.error + "); the default settings are used");
        return false;
    }
    const nlohmann::json& j = r.value;
    if (!j.is_object()) {
        problems.push_back(where + ": must be a JSON object of settings; the default settings are used");
        return false;
    }
    bool ok = true;
    std::set<std::string> outOfRange;
    for (const auto& tokens : r.outOfRange) {
        // The first token is matched against the top-level keys below, so a number nested inside
        // an entry marks the whole entry and it is not reported a second time as not being a
        // string.
        if (!tokens.empty()) outOfRange.insert(tokens.front());
        problems.push_back(where + ": " + jsonLocation(tokens) + ": is a number beyond the range of numbers; settings are strings");
        ok = false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // An unknown key makes the result false but does not stop the entries after it.
        if (!defaults().count(it.key())) {
            problems.push_back(where + ": " + it.key() + ": is not a setting; it was ignored");
            ok = false;
            continue;
        }
        if (outOfRange.count(it.key())) continue;  // told above
        if (!it->is_string()) {
            problems.push_back(where + ": " + it.key() + ": must be a string; the default is used");
            ok = false;
            continue;
        }
        const std::string value = it->get<std::string>();
        if (const auto p = valueProblem(it.key(), value)) {
            problems.push_back(where + ": " + it.key() + ": " + *p + "; the default is used");
            ok = false;
            continue;
        }
        values_[it.key()] = value;
    }
    return ok;
}

float settingNumber(const std::string& key, float lo, float hi, float fallback) {
    const std::string text = Settings::global().getString(key);
    float v = 0;
    // The fallback is returned as given, without being brought into the range.
    if (!parseWhole(text, v)) return fallback;
    // With a range of 0 to 2, a stored "5" gives 2. `lo` must not exceed `hi`, or clamp is
    // undefined.
    return std::clamp(v, lo, hi);
}
