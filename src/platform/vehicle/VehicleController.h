// The vehicle physics kit's driver for the player's cars and motorbike: a raycast vehicle on the
// object's dynamic Rigidbody, with engine force, brakes and steering from the rider's input,
// suspension from the child WheelColliders, the speed it reports in km/h, and the flag that
// lets the rider's input drive the vehicle.
//
// Each wheel is a ray down from its centre over its suspension travel; its spring holds the
// vehicle with the suspension half compressed. Air drag takes all of the engine's force at the
// top speed; left to coast in gear, rolling resistance and the engine's braking slow it to a
// stop in a hundred metres or two; it reverses no faster than `reverseSpeed`; and the tyres hold
// `grip` of sideways acceleration. A motorbike is kept upright: its lean follows the turn it makes.
//
// The keys steer gradually: held, they turn the wheels towards full lock at SteerRampIn of the
// lock a second, and let go, the wheels come back to the centre at SteerReturn; the lock the keys
// reach shrinks with speed to what the tyres can hold, so a short tap at speed is a small turn.
// A gamepad's stick bound to the steering keys (Input::steerStick) and setInput (a script)
// steer directly over the whole maxSteerAngle.
//
// The body leans with the load: the objects in `tiltedBody` roll out of a turn by rollPerG
// degrees a g of sideways acceleration, dive under braking and squat under throttle by pitchPerG
// a g, on a damped spring. The tilt is drawn only; the physics does not see it.
// A kinematic body is left alone (something else moves it); without a Rigidbody there is
// nothing to drive. A vehicle nobody drives (its input off, or its driver figure hidden) is
// held by its brakes, and so is one left standing with no throttle: a parked vehicle stays put.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Handles.h"
#include "platform/ui/TextLabel.h"

#include <memory>
#include <vector>

class Rigidbody;
class WheelCollider;

class VehicleController : public Component {
public:
    // Scene-configured.
    float motorForce = 5000;            // newtons at full throttle
    float brakeForce = 10000;           // newtons at full brake
    float topSpeed = 150;               // km/h at which air drag takes all of the engine's force
    float maxSteerAngle = 30;           // degrees of the front wheels at full lock
    float grip = 8;                     // m/s² of sideways acceleration the tyres hold
    float engineBraking = 0.5f;         // m/s² the closed throttle slows the vehicle by while it rolls in gear
    float reverseSpeed = 20;            // km/h the vehicle reverses at, at most
    float rollPerG = 0;                 // degrees the body rolls out of a turn for each g of sideways acceleration
    float pitchPerG = 0;                // degrees the body dives (braking) or squats (throttle) for each g
    std::vector<ObjectRef> tiltedBody;  // the objects drawn leaning (the body's model, its trim)
    bool motorbike = false;             // leans into turns, kept upright
    bool inputEnabled = true;           // the rider's input drives the vehicle
    bool keyboardInput = false;         // arrow keys or W A S D drive it, Space pulls the handbrake (on top of setInput)
    ObjectRef driver;                   // when set, the input drives it only while this figure is shown
    Ref<TextLabel> speedText;           // when set, shows the speed ("42 km/h") after each physics step

    VehicleController();
    ~VehicleController() override;

    // Throttle and steering, each -1 to 1, held until changed. Throttle against the way the
    // vehicle rolls brakes it; held on after the stop, it drives that way from 0.4 s later.
    void setInput(float throttle, float steer);
    float throttle() const { return throttle_; }
    float steer() const { return steer_; }
    // Where the keys have turned the steering, -1 to 1 of steerLock(); 0 when they let it centre.
    float keyboardSteer() const { return keySteer_; }
    // Degrees the keys turn the front wheels to at full key lock at the present speed.
    float steerLock() const;
    // Metres between the front and rear axles, as measured at the last physics step (0 before).
    float wheelbase() const;
    // The body's drawn lean, in degrees: roll (> 0 top to the left) and pitch (> 0 nose down).
    float bodyRoll() const { return roll_; }
    float bodyPitch() const { return pitch_; }

    // Whether the rider's input drives the vehicle now: input on, and the driver seated.
    bool takesInput() const;
    // Whether the player is in or on it now (its controls are the ones on screen): shown, and
    // its driver figure seated, its engine off included; without a driver figure, taking input.
    bool inUse() const;

    // The speed, in km/h: the length of the body's velocity times 3.6.
    float speed() const;
    // Metres a second along the vehicle's forward axis (negative when reversing).
    float forwardSpeed() const;
    // Whether any wheel touched the ground at the last physics step.
    bool grounded() const;

    static void describe(ComponentType<VehicleController>& type);

    // The rolling resistance coefficient of a tyre on asphalt.
    static constexpr float RollingResistance = 0.015f;
    // The most a motorbike leans into a turn, in degrees.
    static constexpr float MaxLean = 45;
    // The keys' steering: shares of the lock a second turning in, and coming back to the centre.
    static constexpr float SteerRampIn = 2.5f;
    static constexpr float SteerReturn = 4.0f;

    // The Bullet side of the kit, kept out of this header.
    struct Rig;

protected:
    void onPhysicsStep() override;
    void onDisable() override;

private:
    // Reads the keys; the steering keys move keySteer_. False when no key drives (the input
    // given by setInput stands).
    bool readKeyboard(float& throttle, float& steer, bool& handbrake);
    bool rigReady();
    void drive(float throttle, float steerAngle, bool handbrake);
    void tiltBody();

    float throttle_ = 0;
    float steer_ = 0;
    float brakingAgainst_ = 0;   // the sign of the pedal braking the vehicle, 0 when not braking
    float stoppedFor_ = 0;       // seconds held still by that pedal
    bool complained_ = false;    // the missing Rigidbody is reported once
    float keySteer_ = 0;         // the keys' steering, -1 to 1 of the lock at speed
    bool keysSteering_ = false;  // a steering key is held, or the wheels are still coming back from one
    // The body's lean: its angles and their rates (degrees, degrees a second), the velocity at
    // the last step, and the turn last drawn on each tilted object (taken off before the next).
    float roll_ = 0, pitch_ = 0, rollRate_ = 0, pitchRate_ = 0;
    Vec3 lastVelocity_{0};
    bool haveVelocity_ = false;
    std::vector<Quat> drawnTilt_;
    // The wheels found at each step, in lists that keep their room.
    std::vector<WheelCollider*> found_, wheels_;
    std::unique_ptr<Rig> rig_;
};
