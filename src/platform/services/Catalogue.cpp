// The catalogue of shown texts: reading the .po file, looking texts up by whole text, by number
// pattern, line by line and by list part, and choosing the language.
#include "platform/services/Catalogue.h"

#include "platform/services/Settings.h"
#include "platform/services/UiFont.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Takes ASCII digits only, whatever the locale, and the bytes of accented UTF-8 letters are never
// digits to it.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text with every number ("500", "1.500", "1,2") as "{}", and the numbers in order.
std::string pattern(const std::string& text, std::vector<std::string>& numbers) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (!isDigit(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        // A dot or comma belongs to the number only when a digit follows it, so "1.500" is taken
        // whole while the full stop of "500." stays in the text. "Faltam 1,2 km." gives "Faltam {}
        // km." and the number "1,2".
        while (end < text.size() && (isDigit(text[end]) || ((text[end] == '.' || text[end] == ',') && end + 1 < text.size() &&
                                                            isDigit(text[end + 1]) && end > i)))
            ++end;
        numbers.push_back(text.substr(i, end - i));
        out += "{}";
        i = end;
    }
    return out;
}

// A Portuguese number as English writes it: the thousands and decimal separators swap.
std::string englishNumber(std::string n) {
    // Both swaps are made in one pass, since two replacements in turn would undo each other:
    // "1.500,5" becomes "1,500.5".
    for (char& c : n) c = c == '.' ? ',' : c == ',' ? '.' : c;
    return n;
}

// Puts the numbers into the "{}"s strictly from left to right, so a translation must keep the
// source's order of numbers. A "{}" beyond the last number stays as written.
std::string fill(const std::string& translated, const std::vector<std::string>& numbers) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < translated.size(); ++i) {
        if (translated.compare(i, 2, "{}") == 0 && next < numbers.size()) {
            out += englishNumber(numbers[next++]);
            ++i;
        } else {
            out += translated[i];
        }
    }
    return out;
}

// Writes each code point as one to four UTF-8 bytes by its size. "ç" (0xE7) falls in the two-byte
// range: 0xC0 | 3 is 0xC3, then 0x80 | 0x27 is 0xA7.
std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Each line 40% longer, by its own letters again (so it keeps their widths).
std::string pseudo(const std::string& text) {
    std::istringstream lines(text);
    std::string out;
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        if (!first) out += '\n';
        first = false;
        // Letters are counted and repeated as code points, because repeating bytes could cut an
        // accented letter in half.
        const std::u32string cps = decodeUtf8(line);
        std::u32string longer = cps;
        // Rounded up, so even a single letter grows: "casa" has 4, 1.6 becomes 2, and it reads
        // "casaca". An empty line gets no extra letters, which also keeps the modulo below from
        // dividing by zero.
        const size_t extra = size_t(std::ceil(0.4 * double(cps.size())));
        for (size_t k = 0; k < extra; ++k) longer += cps[k % cps.size()];
        out += encodeUtf8(longer);
    }
    return out;
}

// Gives one part more than there are separators, empty ones included: "{} anda" split by "{}" is
// "" and " anda". There is thus at least one part, which wildcard() relies on. The separator must
// not be empty, or the loop would not advance.
std::vector<std::string> split(const std::string& text, const std::string& by) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size()) out.push_back(text.substr(from, at - from));
    out.push_back(text.substr(from));
    return out;
}

// A quoted .po string's contents, escapes undone; nothing when it is not one.
std::optional<std::string> unquote(const std::string& s) {
    // The length is checked first because in a lone quote the same character would pass as both
    // the opening and the closing one.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '"') return std::nullopt;
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // The backslash needs a character between it and the closing quote; in "a\" it would take
        // the closing quote as its own.
        if (i + 2 >= s.size()) return std::nullopt;
        switch (s[++i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Also drops the carriage return that a file with CRLF line ends leaves on each line, as load()
// opens the file in binary.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

}  // namespace

Catalogue& Catalogue::global() {
    static Catalogue c;
    return c;
}

bool Catalogue::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str(), file.string(), error);
}

// Adds to the entries already held: a msgid met again takes the newer translation. An entry is
// stored only when the next msgid or the end of the text closes it, so a malformed line loses the
// entry it stands in but not the earlier ones.
bool Catalogue::loadText(const std::string& text, const std::string& where, std::string& error) {
    std::istringstream lines(text);
    // `current` points at whichever of id and str the last keyword opened, and continued strings
    // are appended there.
    std::string id, str, *current = nullptr;
    bool haveId = false;
    const auto finish = [&]() {
        // The header (an empty msgid) and untranslated entries add nothing.
        if (haveId && !id.empty() && !str.empty()) entries_[id] = str;
        id.clear(), str.clear(), haveId = false, current = nullptr;
    };
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        // Blank and comment lines count too, so the number in an error is the line an editor
        // shows.
        ++number;
        const std::string line = trim(raw);
        // Flags such as "#, fuzzy" are comments here, so an entry marked fuzzy is loaded like any
        // other.
        if (line.empty() || line[0] == '#') continue;
        const auto bad = [&](const std::string& what) {
            error = where + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        std::string rest;
        // The space is part of the keyword, so "msgid_plural" is not taken for a msgid and ends as
        // an error below, as does "msgctxt".
        if (line.rfind("msgid ", 0) == 0) {
            finish();
            haveId = true;
            current = &id;
            rest = trim(line.substr(6));
        } else if (line.rfind("msgstr ", 0) == 0) {
            if (!haveId) return bad("a msgstr without its msgid");
            current = &str;
            rest = trim(line.substr(7));
        } else if (line[0] == '"') {
            if (!current) return bad("a continued string outside an entry");
            rest = line;
        } else {
            return bad("not a .po line (msgid, msgstr, a quoted string or a # comment)");
        }
        const auto s = unquote(rest);
        if (!s) return bad("a string is not quoted right: " + rest);
        *current += *s;
    }
    // No msgid follows the last entry to close it, so it is stored here.
    finish();
    return true;
}

// Digits are taken out first and braces are not letters: "GPS 2" needs no entry, while "5 km" does
// because of its "km".
bool Catalogue::needsEntry(const std::string& source) {
    std::vector<std::string> numbers;
    const std::string p = pattern(source, numbers);
    // A word: a small letter, or an accented one. Capitals alone are codes and key names
    // ("GPS", "RT", "W"), and arrows and signs are icons.
    for (const char32_t c : decodeUtf8(p))
        if ((c >= 'a' && c <= 'z') || (c >= 0xC0 && c < 0x2000)) return true;
    return false;
}

// Tries the cheapest and most exact way first; nothing means the text cannot be put into English.
// Texts that need no entry return themselves, so they pass as parts of a larger text. `depth`
// grows by one with each split or wildcard part and bounds the recursion between this method and
// wildcard().
std::optional<std::string> Catalogue::find(const std::string& source, int depth) const {
    if (!needsEntry(source)) return source;
    // The whole text goes before its number pattern, so an entry for "1 dia" can differ from the
    // one for "{} dias" or "{} dia".
    if (auto it = entries_.find(source); it != entries_.end()) return it->second;
    std::vector<std::string> numbers;
    const std::string p = pattern(source, numbers);
    if (!numbers.empty())
        if (auto it = entries_.find(p); it != entries_.end()) return fill(it->second, numbers);
    if (auto t = wildcard(source, depth)) return t;
    // Only depths 0 and 1 split. That is enough for lines that each hold a heading: the newline is
    // split at depth 0 and ": " at depth 1.
    if (depth > 1) return std::nullopt;
    // The first separator present decides the split, and a failure there does not try the next
    // one. The others get their turn inside the parts.
    for (const char* by : {"\n", " / ", ": "}) {
        if (source.find(by) == std::string::npos) continue;
        std::string out;
        bool first = true;
        for (const std::string& part : split(source, by)) {
            // After "Você chegou: ", "Controle: " comes a name (a place's, a gamepad's): it is
            // shown as it is when the catalogue has no entry of it.
            auto t = find(part, depth + 1);
            if (!t && !first && std::string(by) == ": ") t = part;
            // One unknown part gives up the whole text, so it is not shown half in each language.
            if (!t) return std::nullopt;
            out += (first ? "" : by) + *t;
            first = false;
        }
        return out;
    }
    return std::nullopt;
}

std::optional<std::string> Catalogue::wildcard(const std::string& source, int depth) const {
    if (depth > 2 || source.find('\n') != std::string::npos) return std::nullopt;
    // Entries are tried in the map's order, by the bytes of the msgid, and the first that fits
    // wins even if a later one is more specific.
    for (const auto& [id, translated] : entries_) {
        if (id.find("{}") == std::string::npos) continue;
        // The text of the k-th "{}" lies between pieces[k - 1] and pieces[k]. For "Espaço anda"
        // and "{} anda" the pieces are "" and " anda", and the part between them is "Espaço".
        const std::vector<std::string> pieces = split(id, "{}");
        if (source.compare(0, pieces[0].size(), pieces[0]) != 0) continue;
        size_t at = pieces[0].size();
        std::vector<std::string> parts;
        bool matches = true;
        for (size_t k = 1; k < pieces.size() && matches; ++k) {
            const std::string& piece = pieces[k];
            size_t next = std::string::npos;
            if (k + 1 == pieces.size()) {
                // The last piece ends the text.
                if (piece.size() <= source.size() && source.compare(source.size() - piece.size(), piece.size(), piece) == 0)
                    next = source.size() - piece.size();
            } else if (!piece.empty()) {
                // Searching from at + 1 leaves at least one byte for the part. The nearest
                // occurrence is taken and no later one is tried. Two "{}"s with nothing between
                // them leave `next` unset, so such an entry does not match.
                next = source.find(piece, at + 1);
            }
            if (next == std::string::npos || next <= at) {
                matches = false;
                break;
            }
            const std::string part = source.substr(at, next - at);
            const auto shown = find(part, depth + 1);
            if (!shown) matches = false;
            // find() returns a bare number unchanged, as it has no letters, so its separators are
            // swapped here.
            parts.push_back(shown && std::all_of(part.begin(), part.end(), [](char c) { return isDigit(c) || c == '.' || c == ','; })
                                ? englishNumber(part)
                                : shown.value_or(part));
            at = next + piece.size();
        }
        if (!matches) continue;
        // The parts are already in English, so fill() would not do: it would swap the dots and
        // commas inside them again.
        std::string out;
        size_t next = 0;
        for (size_t i = 0; i < translated.size(); ++i)
            if (translated.compare(i, 2, "{}") == 0 && next < parts.size())
                out += parts[next++], ++i;
            else
                out += translated[i];
        return out;
    }
    return std::nullopt;
}

std::optional<std::string> Catalogue::english(const std::string& source) const { return find(source, 0); }

std::string Catalogue::shown(const std::string& source) const {
    switch (language_) {
        case Language::Portuguese:
            return source;
        case Language::English:
            return english(source).value_or(source);
        case Language::Pseudo:
            // The pseudo-locale does not consult the entries, so it works with an empty catalogue
            // too. Codes and icons keep their length.
            return needsEntry(source) ? pseudo(source) : source;
    }
    return source;
}

std::optional<Catalogue::Language> Catalogue::parse(const std::string& name) {
    std::string n;
    for (char c : name) n += char(std::tolower(static_cast<unsigned char>(c)));
    // Tested before the name is cut, since the cut below would leave only "xx".
    if (n == "xx-pseudo" || n == "xx_pseudo" || n.rfind("xx_pseudo.", 0) == 0 || n.rfind("xx-pseudo.", 0) == 0) return Language::Pseudo;
    // Drops country, encoding and variant: "pt_BR.UTF-8" becomes "pt". "C" becomes "c", which is
    // no known language.
    const std::string base = n.substr(0, n.find_first_of("_.@-"));
    if (base == "pt") return Language::Portuguese;
    if (base == "en") return Language::English;
    return std::nullopt;
}

Catalogue::Language Catalogue::fromEnvironment() {
    const auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    // Unknown languages in the list are passed over, so "fr:en" gives English. An unset variable
    // yields one empty item, which parse() refuses.
    for (const std::string& item : split(env("LANGUAGE"), ":"))
        if (const auto l = parse(item)) return *l;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string v = env(name);
        // Unlike in LANGUAGE's list, the first variable that is set decides even when its language
        // is unknown: LC_ALL=fr_FR gives Portuguese though LANG says en_US.
        if (!v.empty()) return parse(v).value_or(Language::Portuguese);
    }
    return Language::Portuguese;
}

Catalogue::Language Catalogue::chosen() {
    // A saved value that parse() does not know counts as no choice. The settings must be loaded
    // before this is called for the player's choice to be seen.
    if (const auto l = parse(Settings::global().getString(setting::Language))) return *l;
    return fromEnvironment();
}

// parse() turns each of these codes back into the same language, so the two must be changed
// together.
const char* Catalogue::code(Language l) {
    switch (l) {
        case Language::English:
            return "en";
        case Language::Pseudo:
            return "xx-pseudo";
        default:
            return "pt";
    }
}

const char* Catalogue::name(Language l) {
    switch (l) {
        case Language::English:
            return "English";
        case Language::Pseudo:
            return "Pseudo";
        default:
            return "Português";
    }
}
