// Checks on web addresses before they reach the opener.
#include "platform/services/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Longer addresses are refused rather than passed on: no link of the game comes near it.
constexpr size_t MaxAddressLength = 2048;
constexpr size_t MaxShownLength = 120;

// Never valid in an address (RFC 3986), or read as syntax by a shell or an opener script.
// `&`, `(`, `)` and `!` stay: query strings and ordinary paths use them, and no shell is involved.
constexpr std::string_view Refused = "\"'`$;|<>\\{}^";

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::optional<std::string> webAddressProblem(std::string_view a) {
    if (a.empty()) return "the address is empty";
    if (a.size() > MaxAddressLength) return "the address is longer than " + std::to_string(MaxAddressLength) + " characters";
    size_t rest = 0;
    if (startsWithNoCase(a, "https://"))
        rest = 8;
    else if (startsWithNoCase(a, "http://"))
        rest = 7;
    else
        return "only http and https addresses are opened";
    for (const char ch : a) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) return "the address holds a space, a control or a non-ASCII character (percent-encode it)";
        if (Refused.find(ch) != std::string_view::npos)
            return std::string("the address holds the character ") + ch + " (percent-encode it)";
    }
    const std::string_view afterScheme = a.substr(rest);
    const std::string_view host = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    const std::string_view hostOnly = host.substr(host.find('@') == std::string_view::npos ? 0 : host.rfind('@') + 1);
    if (hostOnly.empty() || hostOnly.front() == ':') return "the address names no host";
    return std::nullopt;
}

std::string printableAddress(std::string_view a) {
    std::string out;
    for (const char ch : a.substr(0, MaxShownLength)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    if (a.size() > MaxShownLength) out += "...";
    return "\"" + out + "\"";
}
