// The vehicle physics kit's driver for the player's cars and motorbike: engine force, brakes
// and steering from the rider's input, the speed it reports in km/h, and the flag that lets
// the rider's input drive the vehicle.
//
// This version is a kinematic stand-in until the physics layer offers its dynamics world:
// speed is integrated from the engine force, the brakes, rolling resistance and air drag;
// the heading turns as a bicycle would, within the tyres' grip; the body follows the ground
// found by a ray cast and falls when there is none; a motorbike leans into turns and never
// falls over. The vehicle's Rigidbody is made kinematic and carries the velocity the kit moves it by.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class Rigidbody;
class WheelCollider;

class VehicleController : public Component {
public:
    // Scene-configured.
    float motorForce = 5000;    // newtons at full throttle
    float brakeForce = 10000;   // newtons at full brake
    float topSpeed = 150;       // km/h at which air drag takes all of the engine's force
    float maxSteerAngle = 30;   // degrees of the front wheels at full lock
    float grip = 8;             // m/s² of sideways acceleration the tyres hold
    bool motorbike = false;     // leans into turns, kept upright
    bool inputEnabled = true;   // the rider's input drives the vehicle
    bool keyboardInput = false; // arrow keys or W A S D drive it (on top of setInput)

    // Throttle and steering, each -1 to 1, held until changed. Throttle against the way the
    // vehicle rolls brakes it; once stopped it drives that way.
    void setInput(float throttle, float steer);
    float throttle() const { return throttle_; }
    float steer() const { return steer_; }

    // The speed, in km/h: the length of the body's velocity times 3.6.
    float speed() const;
    // Metres a second along the vehicle's forward axis (negative when reversing).
    float forwardSpeed() const { return forwardSpeed_; }
    bool grounded() const { return grounded_; }

    static void describe(ComponentType<VehicleController>& type);

    // The rolling resistance coefficient of a tyre on asphalt.
    static constexpr float RollingResistance = 0.015f;
    // The most a motorbike leans into a turn, in degrees.
    static constexpr float MaxLean = 45;

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    void readKeyboard(float& throttle, float& steer) const;
    float mass() const;
    void updateWheels(float steerAngle, float drive, float brake);

    float throttle_ = 0;
    float steer_ = 0;
    float forwardSpeed_ = 0;
    float verticalSpeed_ = 0;
    float yaw_ = 0;
    float lean_ = 0;
    float wheelbase_ = 2.5f;
    float rideHeight_ = 0;
    bool grounded_ = false;
    Vec3 velocity_{0, 0, 0};
};
