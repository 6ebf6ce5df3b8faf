// Framebuffers, renderbuffers and the minimap's texture.
#include "platform/render/RenderTarget.h"

#include "platform/render/GlApi.h"

// Deletes only the GL objects whose names are non-zero, then resets every field, so a repeated
// call deletes nothing and make() can build either kind from zeroed names. The owning GL context
// must be current.
void RenderTarget::release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (texture) glDeleteTextures(1, &texture);
    *this = RenderTarget{};
}

void RenderTarget::make(int w, int h, int s, bool asTexture) {
    // The kind is read from whether a texture exists. This return leaves the framebuffer binding
    // alone, while a rebuild leaves the new one bound, so callers bind it themselves.
    if (framebuffer && w == width && h == height && s == samples && (texture != 0) == asTexture) return;
    // Must come before the sizes are stored, since it zeroes them.
    release();
    width = w;
    height = h;
    samples = s;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (asTexture) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Only level 0 exists; GL's default minifying filter expects mipmaps and would leave the
        // texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    } else {
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Depth must match the colour's sample count or the framebuffer is incomplete; the texture is
    // single-sampled, so it gets 0 whatever `s` is.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, asTexture ? 0 : s, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}
