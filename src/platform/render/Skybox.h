// The scene's sky: the material drawn behind everything. Components turn or tint the sky
// through this material's properties ("_Rotation", in degrees about the vertical).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"

class Skybox : public Component {
public:
    // Scene-configured.
    MaterialRef material;

    // The float property that turns the sky about the vertical, in degrees.
    static constexpr const char* RotationProperty = "_Rotation";

    // The sky material of the scene: the first active sky's, or null without one.
    static Material* sceneMaterial(const Engine& engine);

    static void describe(ComponentType<Skybox>& type);
};
