// Mesh renderers and their material copies.
#include "platform/render/MeshRenderer.h"

// Gives a renderer a private copy of its first material the first time one is asked for: the copy
// replaces the shared entry in the list and ownsFirst_ makes later calls return it.
MaterialRef MeshRenderer::ownMaterial() {
    if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
    if (!ownsFirst_) {
        sharedMaterials.front() = sharedMaterials.front()->copy();
        ownsFirst_ = true;
    }
    return sharedMaterials.front();
}

void MeshRenderer::setSharedMaterial(MaterialRef m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
    // The new material is shared again, so the next ownMaterial() call has to copy it.
    ownsFirst_ = false;
}

void MeshRenderer::describe(ComponentType<MeshRenderer>& type) {
    type.field("mesh", &MeshRenderer::mesh).setOptional();
    type.field("materials", &MeshRenderer::sharedMaterials).setOptional();
    type.field("castShadows", &MeshRenderer::castShadows).setOptional();
    type.field("receiveShadows", &MeshRenderer::receiveShadows).setOptional();
}
