// OpenGL for the drawing code, from one place: libepoxy's loader on the desktop (an OpenGL 3.3
// core or an OpenGL ES 3.0 context), OpenGL ES 3.0 itself (WebGL 2) in the browser.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

// The current context's version as major * 10 + minor (33 for OpenGL 3.3), and whether it is
// desktop OpenGL rather than OpenGL ES.
inline int glContextVersion() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

inline bool glIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}
