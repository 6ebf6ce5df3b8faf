// A camera on a spring arm: from a pivot over the player, swept as a sphere against the world's
// colliders every frame so that it never goes into a wall, following the heading with damping,
// level with the horizon, leading at speed, raised while towing, and turned by the look input.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

#include <vector>

class CameraRig : public Component {
public:
    // Scene-configured.
    ObjectRef target;               // what it follows; its own parent when none is given
    float pivotHeight = 1.6f;       // the pivot, above the target's origin
    float distance = 4.5f;          // the arm's length with nothing in the way
    float pitch = 12;               // degrees the arm rises behind the pivot (the view looks down by as much)
    float armYaw = 180;             // the arm's direction from the heading, degrees (180: behind, 90: the right side)
    float radius = 0.3f;            // the sphere swept along the arm, kept clear of every collider
    float followRate = 5;           // how fast the arm swings round behind a new heading, per second
    float returnRate = 2.5f;        // how fast an arm pulled in grows back out, per second
    float lookAhead = 0;            // seconds of forward speed the view leads by
    float maxLookAhead = 4;         // metres, at most
    std::vector<ObjectRef> towing;  // while one of these is shown the framing is raised
    float towHeight = 1.2f;         // added to the pivot's height while towing
    float towDistance = 2.5f;       // added to the arm's length while towing
    std::vector<int> ignoreLayers;  // layers the arm passes through (invisible barriers)

    // The pivot and the camera's place as this frame's update left them.
    Vec3 pivot() const { return pivot_; }
    float armLength() const { return arm_; }
    float orbitYaw() const { return orbitYaw_; }
    // The look input turns the view by these degrees about the pivot (the mouse, the right stick).
    void orbit(float yawDegrees, float pitchDegrees);
    // A knock: the view shakes (turned, never moved, so it stays clear of the walls) by up to
    // `strength` (0 to 1) of ShakeDegrees, dying away over ShakeSeconds.
    void shake(float strength);
    float shaking() const { return shake_; }
    static constexpr float ShakeDegrees = 2.5f;
    static constexpr float ShakeSeconds = 0.45f;

    static void describe(ComponentType<CameraRig>& type);

protected:
    void onEnable() override { snap_ = true; }
    void onLateFrame() override;

private:
    SceneObject* followed() const;
    // How far along the arm from `from` in `direction` the sphere goes before it meets a collider.
    float clearLength(const Vec3& from, const Vec3& direction, float length) const;

    bool snap_ = true;
    float heading_ = 0;  // the arm's smoothed heading, degrees (0 is +z, 90 is +x)
    float arm_ = 0;      // the arm's length now
    float ahead_ = 0;    // the smoothed lead, metres
    float orbitYaw_ = 0, orbitPitch_ = 0;
    float idle_ = 0;   // seconds since the last look input
    float raise_ = 0;  // share of the towing framing in use, 0 to 1
    float lift_ = 0;   // degrees the arm rises over the player with a wall close behind
    Vec3 pivot_{0, 0, 0};
    Vec3 last_{0, 0, 0};  // the target's position a frame ago
    float shake_ = 0, shakeTime_ = 0;
};
