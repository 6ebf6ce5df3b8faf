// Font metrics through stb_truetype, kept private to this file.
#include "platform/services/UiFont.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

struct UiFont::Impl {
    // stb_truetype keeps a pointer into the font bytes here rather than a copy, so `bytes_` must
    // not change or be reallocated after `load`. Moving a UiFont is fine: the vector hands over
    // its buffer and the address stays the same.
    stbtt_fontinfo info{};
};

UiFont::UiFont() : impl_(std::make_unique<Impl>()) {}
// Defined here, like the moves, because unique_ptr needs the complete Impl to delete it.
UiFont::~UiFont() = default;
UiFont::UiFont(UiFont&&) noexcept = default;
UiFont& UiFont::operator=(UiFont&&) noexcept = default;

std::filesystem::path UiFont::defaultPath() {
    // A variable that is set but empty counts as unset.
    if (const char* p = std::getenv("VILAREJO_FONT"); p && *p) return p;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::optional<UiFont> UiFont::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read (is fonts-dejavu-core installed?)";
        return std::nullopt;
    }
    UiFont f;
    f.bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(f.bytes_.data(), 0);
    if (f.bytes_.size() < 12 || offset < 0 || !stbtt_InitFont(&f.impl_->info, f.bytes_.data(), offset)) {
        error = file.string() + ": is not a TrueType font";
        return std::nullopt;
    }
    return f;
}

float UiFont::width(const std::string& utf8, float pixelHeight) const {
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, pixelHeight);
    const std::u32string text = decodeUtf8(utf8);
    float w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, int(text[i]), &advance, &bearing);
        // Advances and kerning come in the font's own units, so each is scaled to pixels before it
        // is added.
        w += float(advance) * scale;
        if (i + 1 < text.size()) w += float(stbtt_GetCodepointKernAdvance(&impl_->info, int(text[i]), int(text[i + 1]))) * scale;
    }
    return w;
}

std::vector<char32_t> UiFont::missingGlyphs(const std::string& utf8) const {
    std::vector<char32_t> out;
    // Control characters such as a newline are skipped. A character that occurs twice is listed
    // twice, and a malformed byte is looked up as U+FFFD.
    for (char32_t c : decodeUtf8(utf8))
        if (c >= 0x20 && stbtt_FindGlyphIndex(&impl_->info, int(c)) == 0) out.push_back(c);
    return out;
}

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A stray continuation byte, or a sequence cut off by the end of the text, costs one byte:
        // a final E2 82 gives two U+FFFD.
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, then (3 << 6) | 29 gives
        // E9, "é".
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(ok ? cp : char32_t(0xFFFD));
        // After a bad sequence only the lead byte is passed over, so C3 41 still yields the "A"
        // after its U+FFFD.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}
