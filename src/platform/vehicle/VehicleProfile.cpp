// A car's build, written into the vehicle it rides on when its object becomes active.
#include "platform/vehicle/VehicleProfile.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/core/Log.h"
#include "platform/vehicle/VehicleController.h"

// Copies one car's figures onto the vehicle it belongs to each time the profile is enabled, and
// checks those figures for the scene loader. The values are written over what is there, not added
// to it, so the last profile applied decides the build, and disabling one puts nothing back.
// Rigidbody, box and body renderer are each skipped when absent; only a missing VehicleController
// stops the whole build, before anything is written.
void VehicleProfile::onEnable() { apply(); }

bool VehicleProfile::apply() {
    VehicleController* vc = object().getComponentInParent<VehicleController>();
    if (!vc) {
        logError(object().path() + ": VehicleProfile has no VehicleController on its object or above it; the build is not used");
        return false;
    }
    SceneObject& vehicle = vc->object();
    vc->motorForce = motorForce;
    vc->brakeForce = brakeForce;
    vc->topSpeed = topSpeed;
    vc->grip = grip;
    vc->maxSteerAngle = maxSteerAngle;
    vc->engineBraking = engineBraking;
    vc->rollPerG = rollPerG;
    vc->pitchPerG = pitchPerG;
    if (Rigidbody* rb = vehicle.getComponent<Rigidbody>()) rb->mass = mass;
    // A trigger box is left alone, so a zone on the vehicle does not take on the body's size.
    if (BoxCollider* box = vehicle.getComponent<BoxCollider>(); box && !box->isTrigger) {
        box->size = size;
        box->center = center;
    }
    // Each wheel keeps its corner (the signs of its place across and along the vehicle) and
    // moves to this car's track and wheelbase.
    for (WheelCollider* w : vehicle.getComponentsInChildren<WheelCollider>()) {
        // Read in the vehicle's own space, so the signs name the same corner whichever way the
        // vehicle faces.
        const Vec3 local = vehicle.inverseTransformPoint(w->object().position());
        // A wheel at exactly 0 counts as the positive side.
        const float across = local.x < 0 ? -1.0f : 1.0f, along = local.z < 0 ? -1.0f : 1.0f;
        // With track 1.5, wheelbase 2.6 and wheelHeight 0.45, a wheel at (-0.6, 0.3, 1.1) goes to
        // (-0.75, 0.45, 1.3). Its signs stay as they were, so a second profile finds the same
        // corners.
        w->object().setPosition(vehicle.transformPoint(Vec3(across * track / 2, wheelHeight, along * wheelbase / 2)));
        // The object itself now stands at the wheel's place; an offset left in the collider would
        // push the wheel off the track and wheelbase just set.
        w->center = Vec3(0, 0, 0);
        w->radius = wheelRadius;
    }
    // A profile without a model leaves the mesh as it is, which may be the one an earlier profile
    // set.
    if (body && !model.empty()) body->mesh = model;
    return true;
}

void VehicleProfile::describe(ComponentType<VehicleProfile>& type) {
    type.field("mass", &VehicleProfile::mass).setOptional();
    type.field("motorForce", &VehicleProfile::motorForce).setOptional();
    type.field("brakeForce", &VehicleProfile::brakeForce).setOptional();
    type.field("topSpeed", &VehicleProfile::topSpeed).setOptional();
    type.field("grip", &VehicleProfile::grip).setOptional();
    type.field("maxSteerAngle", &VehicleProfile::maxSteerAngle).setOptional();
    type.field("engineBraking", &VehicleProfile::engineBraking).setOptional();
    type.field("rollPerG", &VehicleProfile::rollPerG).setOptional();
    type.field("pitchPerG", &VehicleProfile::pitchPerG).setOptional();
    type.field("size", &VehicleProfile::size).setOptional();
    type.field("center", &VehicleProfile::center).setOptional();
    type.field("wheelbase", &VehicleProfile::wheelbase).setOptional();
    type.field("track", &VehicleProfile::track).setOptional();
    type.field("wheelRadius", &VehicleProfile::wheelRadius).setOptional();
    type.field("wheelHeight", &VehicleProfile::wheelHeight).setOptional();
    type.field("model", &VehicleProfile::model).setOptional();
    type.field("body", &VehicleProfile::body).setOptional();
    type.check([](const VehicleProfile& p, std::vector<FieldProblem>& problems) {
        // Written as a negated comparison so that NaN, which fails every comparison, is reported
        // too. The range checks below are written the same way.
        const auto positive = [&](const char* name, float v) {
            if (!(v > 0)) problems.push_back({name, "must be more than 0"});
        };
        positive("mass", p.mass);
        positive("motorForce", p.motorForce);
        positive("brakeForce", p.brakeForce);
        positive("topSpeed", p.topSpeed);
        positive("grip", p.grip);
        if (!(p.engineBraking >= 0 && p.engineBraking <= 20)) problems.push_back({"engineBraking", "must be from 0 to 20 m/s²"});
        for (const auto& [name, v] : {std::pair{"rollPerG", p.rollPerG}, std::pair{"pitchPerG", p.pitchPerG}})
            if (!(v >= 0 && v <= 15)) problems.push_back({name, "must be from 0 to 15 degrees"});
        positive("wheelbase", p.wheelbase);
        positive("track", p.track);
        positive("wheelRadius", p.wheelRadius);
        if (!(p.size.x > 0 && p.size.y > 0 && p.size.z > 0)) problems.push_back({"size", "must be more than 0 each way"});
        if (!(p.maxSteerAngle >= 0 && p.maxSteerAngle < 90)) problems.push_back({"maxSteerAngle", "must be from 0 to under 90 degrees"});
    });
}
