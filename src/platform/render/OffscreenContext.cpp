// Surfaceless EGL: a display of the Mesa surfaceless platform, the desktop GL API, a 3.3 core
// context made current with no surface, and a framebuffer object to draw into.
#include "platform/render/OffscreenContext.h"

#include "platform/render/GlApi.h"

#include <epoxy/egl.h>

#include <cstring>

// Sets up a GL context with no window and copies its pictures back to memory. create() takes the
// EGL steps in order (display, API, context, make current) before the first GL call, then builds a
// framebuffer from two renderbuffers. When a step fails, the half-made object is destroyed, and
// its handles tell the destructor how far it got. Both read methods bind a read framebuffer and
// share readBound(). GL calls act on the thread's current context, so with several contexts
// makeCurrent() has to come before binding or reading.
struct OffscreenContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

// eglGetError reports the latest EGL call on this thread and resets the code, so this must run
// before any other EGL call follows the failed one.
std::string eglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Matches whole names in a space-separated list. Looking for EGL_KHR_image in "EGL_KHR_image_base
// EGL_KHR_image", the first hit is followed by '_' and skipped, the second ends the list and
// counts. A null list, which EGL gives when it has no client extensions to report, holds nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height, std::string& error, Api api) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels; each side 1 to 8192";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<OffscreenContext> c(new OffscreenContext);
    c->egl_ = std::make_unique<Egl>();
    Egl& e = *c->egl_;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return nullptr;
    }
    e.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (e.display == EGL_NO_DISPLAY || !eglInitialize(e.display, &major, &minor)) {
        error = eglError("eglInitialize on the surfaceless platform");
        // With no display set, the destructor returns at once instead of using one that never
        // initialised.
        e.display = EGL_NO_DISPLAY;
        return nullptr;
    }
    const bool es = api == Api::Gles30;
    // eglCreateContext makes a context for the API bound on this thread, so this has to come
    // first.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = eglError(es ? "eglBindAPI(EGL_OPENGL_ES_API)" : "eglBindAPI(EGL_OPENGL_API)");
        return nullptr;
    }
    // A surface type of 0 asks for no surface support; left out, EGL would default to configs that
    // can draw to windows.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(e.display, configAttributes, &config, 1, &configs) || configs < 1) {
        // Some drivers list no surface-free configs; the context then needs none.
        config = nullptr;
    }
    const EGLint coreAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    e.context = eglCreateContext(e.display, config, EGL_NO_CONTEXT, es ? esAttributes : coreAttributes);
    if (e.context == EGL_NO_CONTEXT) {
        error = eglError(es ? "eglCreateContext for OpenGL ES 3.0" : "eglCreateContext for OpenGL 3.3 core");
        return nullptr;
    }
    if (!eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, e.context)) {
        error = eglError("eglMakeCurrent without a surface");
        return nullptr;
    }
    c->width_ = width;
    c->height_ = height;
    // Without a surface there is no default framebuffer to draw into, so this object takes its
    // place.
    glGenFramebuffers(1, &c->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, c->framebuffer_);
    glGenRenderbuffers(1, &c->colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, c->colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->colour_);
    glGenRenderbuffers(1, &c->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, c->depth_);
    // Depth and stencil share one buffer, attached to both points at once below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, c->depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return nullptr;
    }
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return c;
}

OffscreenContext::~OffscreenContext() {
    if (!egl_ || egl_->display == EGL_NO_DISPLAY) return;
    if (egl_->context != EGL_NO_CONTEXT) {
        // Deleting GL objects acts on the current context; with another one current, its objects
        // of the same numbers would go instead.
        eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
        if (framebuffer_) {
            glDeleteFramebuffers(1, &framebuffer_);
            glDeleteRenderbuffers(1, &colour_);
            glDeleteRenderbuffers(1, &depth_);
        }
        // A context that is still current is only marked for destruction, so it is released first.
        // The thread is left with no current context: another one in use needs makeCurrent()
        // again.
        eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(egl_->display, egl_->context);
    }
    // The display stays initialised: EGL hands every context the same one, and ending it
    // would end the others' too.
}

void OffscreenContext::makeCurrent() const {
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
    bind();
}

void OffscreenContext::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

namespace {

ImageData readBound(int width, int height) {
    ImageData image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    // Keeps rows at exactly width * 4 bytes, the stride used below. An alignment of 8 would pad a
    // row of 3 pixels from 12 bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> rows(image.rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = size_t(width) * 4;
    // GL gives the bottom row first and ImageData wants the top one, so rows are copied in
    // reverse: with height 3, row 0 comes from row 2.
    for (int y = 0; y < height; ++y) std::memcpy(&image.rgba[size_t(y) * stride], &rows[size_t(height - 1 - y) * stride], stride);
    // Blending leaves odd values in alpha where labels and glows were drawn: a picture is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace

ImageData OffscreenContext::read() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    return readBound(width_, height_);
}

// Reads level 0 of a 2D texture through a temporary framebuffer. The size is the caller's to get
// right, as pixels outside the texture come back undefined. A zero texture or an empty size gives
// an empty image.
ImageData OffscreenContext::readTexture(unsigned texture, int width, int height) const {
    if (!texture || width <= 0 || height <= 0) return {};
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    ImageData image = readBound(width, height);
    // Only the read binding was changed, so only that is put back; drawing still goes where it did
    // before.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glDeleteFramebuffers(1, &fb);
    return image;
}

void OffscreenContext::finish() const { glFinish(); }

std::string OffscreenContext::rendererName() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on an error, and a std::string must not be built from null.
    return s ? s : "";
}
