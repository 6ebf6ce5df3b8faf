// The shadow map's texture and the sun's fitted view.
#include "platform/render/ShadowPass.h"

#include "platform/render/GlApi.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

// Keeps a depth texture in its own framebuffer and fits an orthographic view from the sun over the
// space ahead of the camera. setup() must run before begin() and shadowMatrix(), since it makes
// the GL objects and leaves the size and matrix they use. The destructor deletes the GL objects,
// so the GL context must still be current then.
ShadowPass::~ShadowPass() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
}

void ShadowPass::setup(int size, const Vec3& sunDirection, const Vec3& cameraPosition, const Vec3& cameraForward, float distance) {
    if (size != size_) {
        if (texture_) glDeleteTextures(1, &texture_);
        if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
        // With no colour attachment, the framebuffer is complete only if colour drawing and
        // reading are both off.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        size_ = size;
        // int(smooth_) is 0 or 1, so -1 makes the block below set the new texture's filter.
        filtered_ = -1;
    }
    if (filtered_ != int(smooth_)) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        const GLint filter = smooth_ ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        filtered_ = int(smooth_);
    }
    // A sphere around the near part of the view: the map covers it whatever the camera's turn.
    const float radius = distance * 0.5f;
    Vec3 centre = cameraPosition + cameraForward * radius;
    const Vec3 toSun = glm::normalize(sunDirection);
    // A sun almost overhead would be parallel to the Y axis, and lookAt() could not build a
    // sideways axis from the two.
    const Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAt(centre + toSun * (radius + 200.0f), centre, up);
    // Whole texels: the map does not shimmer as the camera moves.
    const float texel = 2 * radius / float(size);
    Vec4 c = view * Vec4(centre, 1);
    const Vec2 snapped = glm::floor(Vec2(c) / texel) * texel;
    view = glm::translate(Mat4(1), Vec3(snapped - Vec2(c), 0)) * view;
    // The sphere lies 200 to 2 * radius + 200 from the eye, so the range also takes in casters up
    // to 199 units nearer the sun.
    viewProj_ = glm::ortho(-radius, radius, -radius, radius, 1.0f, 2 * radius + 400.0f) * view;
}

void ShadowPass::begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

Mat4 ShadowPass::shadowMatrix() const {
    // Scaling comes first, then the shift: -1 goes to 0 and 1 stays 1.
    const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    return bias * viewProj_;
}
