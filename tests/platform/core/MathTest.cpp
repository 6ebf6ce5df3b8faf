// The maths conventions: axes, Euler order and its inverse, and look rotations.
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string show(const Vec3& v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")"; }

// Compares the distance between the points, not each axis alone. A NaN in the result fails too,
// since no comparison with it is true.
void expectNear(const Vec3& got, const Vec3& want, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_LT(glm::length(got - want), tolerance) << what << ": got " << show(got) << ", want " << show(want);
}

TEST(MathTest, APositiveAngleAboutYTurnsForwardTowardsTheRight) {
    const float s = std::sqrt(0.5f);
    struct Case {
        float yaw;
        Vec3 forward;
    };
    for (const Case& c : {Case{0, {0, 0, 1}}, Case{45, {s, 0, s}}, Case{90, {1, 0, 0}}, Case{180, {0, 0, -1}}, Case{-90, {-1, 0, 0}},
                          Case{270, {-1, 0, 0}}}) {
        expectNear(math::euler(0, c.yaw, 0) * math::Forward, c.forward, "yaw " + std::to_string(c.yaw));
        // The right axis is up × forward in this order: at yaw 0, (0, 1, 0) × (0, 0, 1) = (1, 0,
        // 0). Swapping the two would flip its sign.
        expectNear(math::euler(0, c.yaw, 0) * math::Right, glm::cross(math::Up, c.forward), "right after yaw " + std::to_string(c.yaw));
    }
}

TEST(MathTest, EulerAnglesApplyAboutZThenXThenY) {
    // Hand-worked: each row comes out differently in any other order.
    struct Case {
        Vec3 angles, vector, expected;
    };
    // First row: no turn about Z, then 90° about X takes forward to (0, -1, 0), which the turn
    // about Y leaves alone. With Y first, forward would become (1, 0, 0) and stay there.
    for (const Case& c : {Case{{90, 90, 0}, math::Forward, {0, -1, 0}}, Case{{0, 90, 90}, math::Up, {0, 0, 1}},
                          Case{{90, 0, 90}, math::Right, {0, 0, 1}}}) {
        expectNear(math::euler(c.angles) * c.vector, c.expected, "euler " + show(c.angles) + " on " + show(c.vector));
    }
    // And in general: the same as turning about Z, then about X, then about Y.
    for (const Vec3 a : {Vec3{30, 45, 60}, Vec3{-20, 170, 5}, Vec3{80, -30, -120}, Vec3{10, 200, 300}}) {
        // A quaternion product applies its rightmost factor first, so the turn about Z stands
        // last.
        const Quat composed = math::euler(0, a.y, 0) * math::euler(a.x, 0, 0) * math::euler(0, 0, a.z);
        for (const Vec3 v : {math::Forward, math::Up, math::Right, Vec3{1, 2, 3}})
            expectNear(math::euler(a) * v, composed * v, "euler " + show(a) + " on " + show(v));
    }
}

TEST(MathTest, EulerAnglesOfARotationGiveItBack) {
    // At x = ±90 the turns about Y and Z share one axis, and many angle sets give the same
    // rotation. The loop therefore compares what the rotations do to the three axes, not the
    // angles.
    for (float x : {-90.0f, -89.5f, -60.0f, 0.0f, 30.0f, 75.0f, 89.5f, 90.0f})
        for (float y : {0.0f, 45.0f, 170.0f, -135.0f, 300.0f})
            for (float z : {0.0f, 10.0f, -120.0f, 200.0f}) {
                const Quat q = math::euler(x, y, z);
                const Vec3 e = math::eulerAngles(q);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.0f);
                    EXPECT_LT(e[i], 360.0f);
                }
                for (const Vec3 v : {math::Forward, math::Up, math::Right})
                    expectNear(math::euler(e) * v, q * v, "angles " + show({x, y, z}) + " came back as " + show(e), 1e-3f);
            }
    // Away from straight up or down, the angles themselves come back (each in 0..360).
    expectNear(math::eulerAngles(math::euler(10, 20, 30)), {10, 20, 30}, "small angles", 1e-3f);
    // Each angle is brought into the range by whole turns: -10 + 360 = 350, -20 + 360 = 340 and
    // 400 - 360 = 40.
    expectNear(math::eulerAngles(math::euler(-10, -20, 400)), {350, 340, 40}, "wrapped angles", 1e-3f);
}

TEST(MathTest, LookRotationTurnsForwardOntoTheDirectionWithTheHorizonLevel) {
    for (const Vec3 d : {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{-3, 0.5f, 2}, Vec3{0, 1, 0}, Vec3{0, -2, 0}}) {
        const Quat q = math::lookRotation(d);
        expectNear(q * math::Forward, glm::normalize(d), "forward onto " + show(d));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Looking straight up or down leaves no horizontal direction to level against, so those
        // two cases are checked only for forward and unit length.
        if (d.x != 0 || d.z != 0) {
            EXPECT_NEAR((q * math::Right).y, 0.0f, 1e-5f) << "right stays level looking along " << show(d);
            EXPECT_GT((q * math::Up).y, 0.0f) << "up stays up looking along " << show(d);
        }
    }
    // A zero vector has no length to divide by and cannot be normalised, so this case is checked
    // apart from the loop: forward has to stay where it is.
    expectNear(math::lookRotation({0, 0, 0}) * math::Forward, math::Forward, "a zero direction");
}

}  // namespace
