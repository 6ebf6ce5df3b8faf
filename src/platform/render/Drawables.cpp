// Sorting the live components by kind.
#include "platform/render/Drawables.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Skybox.h"
#include "platform/render/Text3D.h"

#include <typeinfo>

// Gathers one frame's components into a list per kind, then picks a camera from what was gathered.
// The lists hold plain pointers that own nothing, so they are good only while those components
// live, and currentCamera answers from the last collect.
void Drawables::collect(const Engine& engine) {
    meshes.clear();
    cameras.clear();
    lights.clear();
    lines.clear();
    flares.clear();
    labels.clear();
    skies.clear();
    // The drawn kinds have no subclasses: the exact type says which list a component joins.
    for (const Component* c : engine.findComponents<Component>()) {
        // Taken through the reference, typeid gives the object's run-time type, which the exact
        // comparisons below need.
        const std::type_info& t = typeid(*c);
        if (t == typeid(MeshRenderer))
            meshes.push_back(static_cast<const MeshRenderer*>(c));
        else if (t == typeid(Light))
            lights.push_back(static_cast<const Light*>(c));
        else if (t == typeid(Camera))
            cameras.push_back(static_cast<const Camera*>(c));
        else if (t == typeid(LineRenderer))
            lines.push_back(static_cast<const LineRenderer*>(c));
        else if (t == typeid(LensFlare))
            flares.push_back(static_cast<const LensFlare*>(c));
        else if (t == typeid(Text3D))
            labels.push_back(static_cast<const Text3D*>(c));
        else if (t == typeid(Skybox))
            skies.push_back(static_cast<const Skybox*>(c));
    }
}

const Camera* Drawables::currentCamera() const {
    const Camera* best = nullptr;
    // Disabled cameras are listed too, hence the test. Depths 0, 2, 2 give the second camera; no
    // usable one gives null.
    for (const Camera* c : cameras)
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}
