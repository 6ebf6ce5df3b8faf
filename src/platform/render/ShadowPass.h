// The sun's shadow map: a depth texture seen from the sun, covering the view out to the
// quality preset's shadow distance, and the matrix that takes a world point into it.
#pragma once
#include "platform/core/Math.h"

class ShadowPass {
public:
    ~ShadowPass();
    // Fits the sun's view around the part of the camera's view within `distance` metres;
    // `size` texels a side (the texture is remade when the size changes).
    void setup(int size, const Vec3& sunDirection, const Vec3& cameraPosition, const Vec3& cameraForward, float distance);
    // The map's lookup: the four nearest texels compared and blended (smooth edges), or the
    // nearest one alone (cheaper, blocky edges).
    void setSmooth(bool smooth) { smooth_ = smooth; }
    // Binds the map as the framebuffer, cleared; the caller draws the casters.
    void begin();
    unsigned texture() const { return texture_; }
    const Mat4& lightViewProj() const { return viewProj_; }
    // World to shadow-map coordinates (0..1 in x, y and depth).
    Mat4 shadowMatrix() const;
    float texelSize() const { return size_ ? 1.0f / float(size_) : 0.0f; }

private:
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
    int size_ = 0;
    bool smooth_ = true;
    int filtered_ = -1;  // the filter the texture has (-1 none yet)
    Mat4 viewProj_{1};
};
