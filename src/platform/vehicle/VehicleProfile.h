// One car's build for the vehicle it rides on: mass, engine, brakes, top speed, grip, steering,
// engine braking, the body's lean, body size and wheel placement. A vehicle that stands for
// several cars (the player's car, one of twelve) carries one profile per car on child objects; the profile whose object becomes
// active writes its build into the vehicle's Rigidbody, VehicleController, BoxCollider and
// WheelColliders, and its model into the body's renderer, so each car drives and looks as its own.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"

#include <string>

class VehicleProfile : public Component {
public:
    // Scene-configured.
    float mass = 1200;            // kilograms
    float motorForce = 5000;      // newtons at full throttle
    float brakeForce = 12000;     // newtons at full brake
    float topSpeed = 150;         // km/h
    float grip = 9;               // m/s² of sideways acceleration the tyres hold
    float engineBraking = 0.5f;   // m/s² the closed throttle slows it by
    float rollPerG = 0;           // degrees of body roll for each g of sideways acceleration
    float pitchPerG = 0;          // degrees of dive or squat for each g of braking or throttle
    float maxSteerAngle = 30;     // degrees
    Vec3 size{1.8f, 1.4f, 4.2f};  // the body's box, metres
    Vec3 center{0, 0.9f, 0};      // the box's centre from the vehicle's origin
    float wheelbase = 2.6f;       // metres between the front and rear axles
    float track = 1.5f;           // metres between the left and right wheels
    float wheelRadius = 0.33f;
    float wheelHeight = 0.45f;  // the wheels' centres above the vehicle's origin
    std::string model;          // the car's model; when set, `body` draws it
    Ref<MeshRenderer> body;     // the vehicle's body renderer (its paint stays its own)

    // Writes this build into the vehicle this profile belongs to (its object or the nearest
    // parent with a VehicleController); false, and a logged error, when there is none.
    bool apply();

    static void describe(ComponentType<VehicleProfile>& type);

protected:
    void onEnable() override;
};
