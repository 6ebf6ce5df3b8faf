// Planes from the rows of the view-projection matrix (clip space -w..w on every axis).
#include "platform/render/Frustum.h"

Frustum::Frustum(const Mat4& m) {
    const Mat4 t = glm::transpose(m);
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vec4& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::mayShow(const Vec3& c, float r) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}
