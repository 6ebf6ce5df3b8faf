// Hostile-input JSON reading on nlohmann-json's event parser, which walks the text without
// recursion; this layer adds the depth limit, the location of out-of-range numbers and
// messages that never quote the text.
#include "platform/core/JsonText.h"

#include <optional>
#include <set>

namespace {

// How many out-of-range numbers are located (each costs a parse of the text).
constexpr std::size_t MaxOutOfRangeListed = 8;
// Steps of a location shown in a message about nesting.
constexpr std::size_t MaxLocationSteps = 6;

struct LineColumn {
    std::size_t line = 1, column = 1;
};

LineColumn lineColumnAt(const std::string& text, std::size_t position) {
    LineColumn lc;
    for (std::size_t i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lc.line;
            lc.column = 1;
        } else {
            ++lc.column;
        }
    }
    return lc;
}

// The library's message without its prefix and without what it last read (the text itself).
std::string plainMessage(const std::string& what) {
    std::string m = what;
    if (m.rfind("[json.exception.", 0) == 0) {
        const auto close = m.find("] ");
        if (close != std::string::npos) m = m.substr(close + 2);
    }
    if (const auto at = m.find(": syntax error"); at != std::string::npos && m.rfind("parse error", 0) == 0) m = m.substr(at + 2);
    if (const auto read = m.find("; last read:"); read != std::string::npos) m = m.substr(0, read);
    return m;
}

// Builds the value through the library's own builder, keeping the path to the current value.
template <class Json>
class TrackingSax {
public:
    explicit TrackingSax(Json& into) : dom_(into, false) {}

    std::string error;                      // set when the text is refused as a whole
    std::optional<std::size_t> overflowAt;  // where an out-of-range number's text ends
    std::string overflowToken;
    std::vector<std::string> overflowPath;

    bool null() { return value() && dom_.null(); }
    bool boolean(bool v) { return value() && dom_.boolean(v); }
    bool number_integer(typename Json::number_integer_t v) { return value() && dom_.number_integer(v); }
    bool number_unsigned(typename Json::number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
    bool number_float(typename Json::number_float_t v, const std::string& s) { return value() && dom_.number_float(v, s); }
    bool string(std::string& v) { return value() && dom_.string(v); }
    bool binary(typename Json::binary_t& v) { return value() && dom_.binary(v); }
    bool start_object(std::size_t n) { return value() && open(false) && dom_.start_object(n); }
    bool key(std::string& k) {
        // A key given twice would leave which value holds to the library: refused.
        if (!frames_.back().keys.insert(k).second) {
            std::vector<std::string> p;
            for (std::size_t i = 1; i < frames_.size(); ++i) p.push_back(frames_[i].at);
            p.push_back(k);
            error = jsonLocation(p) + ": is given twice";
            return false;
        }
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return value() && open(true) && dom_.start_array(n); }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        if (ex.id == 406) {
            value();
            overflowAt = position;
            overflowToken = token;
            overflowPath = path();
            return false;
        }
        const LineColumn lc = lineColumnAt(text_ ? *text_ : std::string(), position);
        error = "line " + std::to_string(lc.line) + ", column " + std::to_string(lc.column) + ": " + plainMessage(ex.what());
        return false;
    }

    const std::string* text_ = nullptr;

private:
    struct Frame {
        bool array = false;
        std::size_t next = 0;        // index of the next element of an array
        std::string key;             // last key of an object
        std::string at;              // this value's own token
        std::set<std::string> keys;  // an object's keys so far
    };
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
    std::string pendingToken_;

    // Called as a value starts: it gets its place in the enclosing array or object.
    bool value() {
        if (frames_.empty()) {
            pendingToken_.clear();
        } else if (frames_.back().array) {
            pendingToken_ = "[" + std::to_string(frames_.back().next++) + "]";
        } else {
            pendingToken_ = frames_.back().key;
        }
        return true;
    }
    bool open(bool array) {
        if (frames_.size() >= MaxJsonDepth) {
            // The first steps of the way in are enough to find it; the whole way would be long.
            std::vector<std::string> p = path();
            if (p.size() > MaxLocationSteps) {
                p.resize(MaxLocationSteps);
                p.back() = "...";
            }
            error = jsonLocation(p) + ": nests deeper than " + std::to_string(MaxJsonDepth) + " levels";
            return false;
        }
        frames_.push_back({array, 0, {}, pendingToken_, {}});
        return true;
    }
    // The keys and indices to the value that started last.
    std::vector<std::string> path() const {
        std::vector<std::string> p;
        for (std::size_t i = 1; i < frames_.size(); ++i) p.push_back(frames_[i].at);
        if (!frames_.empty()) p.push_back(pendingToken_);
        return p;
    }
};

}  // namespace

std::string jsonLocation(const std::vector<std::string>& tokens, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (!s.empty() && (tokens[i].empty() || (tokens[i].front() != '[' && tokens[i] != "..."))) s += ".";
        s += tokens[i];
    }
    return s.empty() ? "(file)" : s;
}

namespace {

template <class Json>
BasicJsonReadResult<Json> readText(const std::string& text) {
    BasicJsonReadResult<Json> r;
    std::string current = text;
    for (;;) {
        Json value;
        TrackingSax<Json> sax(value);
        sax.text_ = &current;
        const bool parsed = Json::sax_parse(current, &sax, Json::input_format_t::json, true, false);
        if (sax.overflowAt) {
            r.outOfRange.push_back(sax.overflowPath);
            const std::size_t end = *sax.overflowAt, length = sax.overflowToken.size();
            // Read again with the number as null, to find the next one and the value around it.
            if (r.outOfRange.size() >= MaxOutOfRangeListed || length > end || current.compare(end - length, length, sax.overflowToken) != 0)
                return r;
            current.replace(end - length, length, "null");
            continue;
        }
        if (!sax.error.empty()) {
            r.error = sax.error;
            return r;
        }
        if (!parsed) {
            r.error = "is not valid JSON";
            return r;
        }
        r.value = std::move(value);
        return r;
    }
}

}  // namespace

JsonReadResult readJsonText(const std::string& text) { return readText<nlohmann::json>(text); }
OrderedJsonReadResult readOrderedJsonText(const std::string& text) { return readText<nlohmann::ordered_json>(text); }
