// Maths on GLM with the engine's conventions: Y up, Z forward, X right; a positive angle
// about Y turns forward towards the right; Euler angles in degrees applied about Z, then X, then Y.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Red, green, blue, alpha as floats in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};

inline const Quat Identity{1, 0, 0, 0};

// The rotation for Euler angles in degrees: about Z, then X, then Y.
Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
// Euler angles in degrees (each in 0..360) that give this rotation back through euler().
Vec3 eulerAngles(const Quat& rotation);

// The rotation that turns Z forward to `forward` with Y as close to `up` as it can.
// A zero forward gives the identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = Up);

// Normalised linear blend of rotations the short way round, t clamped to 0..1.
Quat nlerp(const Quat& a, const Quat& b, float t);
// Spherical blend of rotations, t clamped to 0..1.
Quat slerp(const Quat& a, const Quat& b, float t);
// Linear blend of vectors, t clamped to 0..1.
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
float lerp(float a, float b, float t);
// Rotates from `from` towards `to` by at most maxDegrees.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle between two rotations in degrees.
float angle(const Quat& a, const Quat& b);
// Angle between two vectors in degrees (0 when either is zero).
float angle(const Vec3& a, const Vec3& b);
// Moves `current` towards `target` by at most maxDelta.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float moveTowards(float current, float target, float maxDelta);

float distance(const Vec3& a, const Vec3& b);
inline float dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
inline float length(const Vec3& v) { return glm::length(v); }
// The vector scaled to length 1; a zero vector gives NaNs, so callers check first.
inline Vec3 normalize(const Vec3& v) { return glm::normalize(v); }
float clamp(float v, float lo, float hi);
float clamp01(float v);
// Interpolates the angle the short way round, in degrees.
float lerpAngle(float a, float b, float t);

}  // namespace math
