// The scene's sky material.
#include "platform/render/Skybox.h"

#include "platform/core/Engine.h"

// Skips skies that are inactive or have no material; the returned pointer is borrowed from the
// component's reference.
Material* Skybox::sceneMaterial(const Engine& engine) {
    for (Skybox* s : engine.findComponents<Skybox>())
        if (s->isActiveAndEnabled() && s->material) return s->material.get();
    return nullptr;
}

void Skybox::describe(ComponentType<Skybox>& type) { type.field("material", &Skybox::material); }
