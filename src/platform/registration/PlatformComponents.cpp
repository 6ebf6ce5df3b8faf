// The engine layer's component kinds, as scene files name them.
#include "platform/registration/PlatformComponents.h"

#include "platform/ads/OfflineAdSdk.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Skybox.h"
#include "platform/services/Application.h"
#include "platform/services/DayCycle.h"
#include "platform/ui/ActiveToggle.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PauseMenu.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/render/Text3D.h"
#include "platform/ui/TextLabel.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleProfile.h"
#include "platform/vehicle/WalkingController.h"

// Fills the given registry with the component kinds scene files may name, each a string key tied
// to a C++ class, then passes registerEngineModule one factory per engine module. The factories
// take the Engine as an argument, so this function needs none itself. Components go into the
// registry passed in, while modules go through a free function that never sees it; a second call
// with another registry would therefore submit the module factories again.
void registerPlatformComponents(ComponentRegistry& registry) {
    // The string, not the class name, is what a scene file must match: a class can be renamed
    // freely, but changing its key cuts off scenes that still use the old one.
    registry.add<TextLabel>("TextLabel");
    registry.add<Text3D>("Text3D");
    registry.add<Button>("Button");
    registry.add<Slider>("Slider");
    registry.add<InputField>("InputField");
    registry.add<ActiveToggle>("ActiveToggle");
    registry.add<RectLayout>("RectLayout");
    registry.add<PauseMenu>("PauseMenu");

    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<Rigidbody>("Rigidbody");
    registry.add<WheelCollider>("WheelCollider");

    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Skybox>("Skybox");
    registry.add<LensFlare>("LensFlare");
    registry.add<Light>("Light");
    registry.add<Camera>("Camera");
    registry.add<CameraRig>("CameraRig");
    registry.add<LineRenderer>("LineRenderer");

    registry.add<SoundSource>("SoundSource");

    registry.add<VehicleController>("VehicleController");
    registry.add<VehicleProfile>("VehicleProfile");
    registry.add<WalkingController>("WalkingController");

    // Each factory returns a unique_ptr, so whoever calls it owns the new module.
    registerEngineModule([](Engine& e) { return std::make_unique<PhysicsWorld>(e); });
    registerEngineModule([](Engine& e) {
        // Held in a local, unlike the other modules, because the listener lookup has to be
        // installed before the mixer is handed over.
        auto mixer = std::make_unique<AudioMixer>(e);
        // The sounds are heard from the camera in use: the deepest one active.
        mixer->setListenerLookup([](const Engine& engine) {
            // Starting from null lets the first active camera win whatever its depth, even a
            // negative one. The lookup captures nothing and searches afresh on each call, so a
            // camera switched on or off, or given another depth, counts from the next call.
            const Camera* best = nullptr;
            engine.forEachComponent<Camera>([&](Camera& c) {
                if (c.isActiveAndEnabled() && (!best || c.depth > best->depth)) best = &c;
            });
            // With no active camera the result is an empty reference.
            return best ? best->object().ref() : ObjectRef();
        });
        return mixer;
    });
    registerEngineModule([](Engine& e) { return std::make_unique<QualitySettings>(e); });
    registerEngineModule([](Engine& e) { return std::make_unique<DayCycle>(e); });
    registerEngineModule([](Engine& e) { return std::make_unique<Application>(e); });
    registerEngineModule([](Engine& e) { return std::make_unique<OfflineAdSdk>(e); });
}
