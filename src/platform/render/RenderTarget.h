// A framebuffer to draw into: colour and depth, multisampled or not, or with its colour in a
// texture (the minimap's).
#pragma once

struct RenderTarget {
    unsigned framebuffer = 0, colour = 0, depth = 0, texture = 0;
    int width = 0, height = 0, samples = 0;

    // Remakes the buffers when the size, the samples or the kind change; nothing otherwise.
    void make(int w, int h, int s, bool asTexture);
    void release();
};
