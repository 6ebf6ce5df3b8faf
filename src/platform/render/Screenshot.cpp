// PNG files through stb_image_write and stb_image.
#include "platform/render/Screenshot.h"

#include "platform/services/WholeFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

// Encodes a picture as PNG in memory and passes the finished bytes to replaceWholeFile, so a
// failed encode leaves the target file alone; reading goes the other way and fills `out` only once
// decoding has succeeded.
bool writePng(const std::string& path, const ImageData& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        error = path + ": no picture to write";
        return false;
    }
    std::string png;
    // stb passes &png back as `to`; appending keeps the bytes in order however many pieces they
    // come in.
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), size_t(size));
    };
    std::string why;
    // The last argument is the row stride in bytes: 100 pixels make 400, with no padding.
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        why = "the picture cannot be encoded";
    } else if (!replaceWholeFile(path, png, why)) {
        why = "the picture cannot be written there (" + why + ")";
    }
    if (!why.empty()) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

bool readPng(const std::string& path, ImageData& out, std::string& error) {
    int w = 0, h = 0, comps = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &comps, 4);
    if (!pixels) {
        error = path + ": not a readable picture (" + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    // The 4 given to stbi_load forces RGBA, so a 2 x 3 picture copies 24 bytes.
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}
