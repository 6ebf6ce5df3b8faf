// The interface's font (DejaVu Sans, which has every Portuguese accent): its bytes, for the
// drawing, and the widths of texts measured with its own metrics, for the layout checks.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UiFont {
public:
    ~UiFont();
    UiFont(UiFont&&) noexcept;
    UiFont& operator=(UiFont&&) noexcept;

    // Where the font is: $VILAREJO_FONT when set, else the system's DejaVu Sans.
    static std::filesystem::path defaultPath();
    // Reads a TrueType file. Nothing, with the reason in `error`, when it cannot be read.
    static std::optional<UiFont> load(const std::filesystem::path& file, std::string& error);

    // The width in pixels of one line of UTF-8 text at a pixel height (the font's ascent to
    // descent), kerning included, as the drawing lays it out.
    float width(const std::string& utf8, float pixelHeight) const;
    // Characters the font has no glyph for (they would show as boxes).
    std::vector<char32_t> missingGlyphs(const std::string& utf8) const;

    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    UiFont();
    struct Impl;
    std::vector<unsigned char> bytes_;
    std::unique_ptr<Impl> impl_;
};

// Decodes UTF-8, a malformed byte reading as U+FFFD.
std::u32string decodeUtf8(const std::string& utf8);
