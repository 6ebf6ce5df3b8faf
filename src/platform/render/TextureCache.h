// Textures on the GPU by name (assets/textures/NAME.png), mipmapped, with the quality
// preset's texture bias (1 skips the full-size level, 2 also the half-size one). A texture
// that does not load is logged once and drawn white.
#pragma once
#include <map>
#include <string>

// Uploads `pixels` (1 channel: red, or 4: RGBA; rows packed) into the bound 2D texture with
// every smaller level, each averaged from two by two texels of the one above, on the CPU: a
// software rasteriser would build a shader for glGenerateMipmap's copies on the first frame.
void uploadMipmapped(const unsigned char* pixels, int width, int height, int channels);

class TextureCache {
public:
    ~TextureCache();
    // The GL texture for `name`; the plain white texture for an empty name or a failure.
    unsigned get(const std::string& name);
    unsigned white();
    // Applies a new bias to every texture held and to those read later.
    void setMipBias(int bias);
    // Blended between the two nearest levels (smooth), or drawn from the nearest level alone.
    void setSmooth(bool smooth);

private:
    struct Held {
        unsigned texture = 0;
        int levels = 0;  // mip levels below the full-size one
    };
    Held upload(const unsigned char* rgba, int width, int height);
    std::map<std::string, Held> textures_;
    unsigned white_ = 0;
    int bias_ = 0;
    bool smooth_ = true;
};
