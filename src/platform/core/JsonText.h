// Reading JSON text that may be hostile: nesting, out-of-range numbers and a key given twice in
// one object are refused with a message that names where they are, and a syntax error is told by line and column without
// quoting the text (a settings file holds secrets). Engine-only: it exposes nlohmann-json.
#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

// Deeper nesting than any file of ours needs, and shallow enough that every walk over the
// parsed value (ours and the library's) stays far from the end of the stack.
inline constexpr std::size_t MaxJsonDepth = 256;

template <class JsonValue>
struct BasicJsonReadResult {
    JsonValue value;
    // Set when the text is refused as a whole (syntax, nesting): "line L, column C: what".
    std::string error;
    // Where a number beyond the range of a double stood, as the keys and indices leading to
    // it from the root; the value holds null there. Only the first few are listed.
    std::vector<std::vector<std::string>> outOfRange;
    bool ok() const { return error.empty() && outOfRange.empty(); }
};
using JsonReadResult = BasicJsonReadResult<nlohmann::json>;
// Objects keep their keys in the order of the text (what a file rewritten in place needs).
using OrderedJsonReadResult = BasicJsonReadResult<nlohmann::ordered_json>;

JsonReadResult readJsonText(const std::string& text);
OrderedJsonReadResult readOrderedJsonText(const std::string& text);

// "a/b/[2]"-style rendering of a location for messages.
std::string jsonLocation(const std::vector<std::string>& tokens, std::size_t from = 0);
