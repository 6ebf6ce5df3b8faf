// An OpenGL 3.3 core context with no window and no display server (Mesa's surfaceless EGL),
// drawing into a framebuffer of its own: screenshots, picture tests and the benchmark.
#pragma once
#include "platform/render/MeshLibrary.h"

#include <memory>
#include <string>

class OffscreenContext {
public:
    enum class Api { Gl33Core, Gles30 };
    // A current context with a `width` x `height` colour and depth framebuffer bound; null
    // with the reason in `error` when EGL gives no context at all. OpenGL ES 3.0 is what the
    // phone build will draw with: the tests check the shaders build and draw there too.
    static std::unique_ptr<OffscreenContext> create(int width, int height, std::string& error, Api api = Api::Gl33Core);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Makes this the current context again (after another was made).
    void makeCurrent() const;
    // Binds the context's framebuffer as the one drawn into (the renderer restores whatever
    // was bound, so this is needed only after other code changed it).
    void bind() const;
    // The framebuffer's pixels, the top row first.
    ImageData read() const;
    // A colour texture's pixels (the renderer's minimap), the top row first.
    ImageData readTexture(unsigned texture, int width, int height) const;
    // Waits until every drawing command given so far is done (timing a frame).
    void finish() const;
    // The GL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)"), for reports.
    std::string rendererName() const;

private:
    OffscreenContext() = default;
    struct Egl;
    std::unique_ptr<Egl> egl_;
    int width_ = 0;
    int height_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
};
