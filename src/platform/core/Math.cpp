// Maths helpers with the engine's axis and angle conventions.
#include "platform/core/Math.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace math {

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quat euler(const Vec3& d) {
    const Quat qx = glm::angleAxis(glm::radians(d.x), Right);
    const Quat qy = glm::angleAxis(glm::radians(d.y), Up);
    const Quat qz = glm::angleAxis(glm::radians(d.z), Forward);
    // Applied about Z first, then X, then Y.
    return qy * qx * qz;
}

Vec3 eulerAngles(const Quat& q0) {
    // Rotation matrix of q = Ry * Rx * Rz; m[col][row]. In double, so that only a pitch within
    // 1e-10 of straight up or down needs the gimbal-lock branch (which drops Z): close to it Y and
    // Z come from small matrix elements that single precision cannot resolve.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q0)));
    const double sx = std::clamp(-m[2][1], -1.0, 1.0);  // element (row 1, col 2)
    double x = std::asin(sx);
    double y, z;
    if (std::abs(sx) < 1 - 1e-10) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything in Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(float(glm::degrees(x))), wrap360(float(glm::degrees(y))), wrap360(float(glm::degrees(z)))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length2(forward) < 1e-12f) return Identity;
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::length2(r) < 1e-12f) {
        // Forward is parallel to up: pick any right axis.
        r = glm::cross(std::abs(f.x) < 0.9f ? Right : Forward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    const float u = clamp01(t);
    // Blending towards -b when the two are more than half a turn apart takes the short way.
    const Quat target = glm::dot(a, b) < 0 ? -b : b;
    const Quat q = a * (1 - u) + target * u;
    const float len = glm::length(q);
    return len > 0 ? q / len : target;
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float angle(const Quat& a, const Quat& b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float angle(const Vec3& a, const Vec3& b) {
    const float den = std::sqrt(glm::length2(a) * glm::length2(b));
    if (den < 1e-15f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float a = angle(from, to);
    if (a == 0) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / a));
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len == 0) return target;
    return current + d / len * maxDelta;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float lerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * clamp01(t);
}

}  // namespace math
