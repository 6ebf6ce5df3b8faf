// Draws an object's mesh with its materials. `sharedMaterials` are the scene's materials;
// material() gives the renderer its own copy of the first one on first use (so a change
// affects this object only), as sharedMaterial() keeps the shared one.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"

#include <string>
#include <vector>

class MeshRenderer : public Component {
public:
    // Scene-configured.
    // A built-in shape (cube, sphere, plane, cylinder, capsule, quad) or a model: NAME is
    // assets/models/NAME.glb (MeshLibrary). A missing one draws as a magenta cube, a broken one as nothing.
    std::string mesh;
    std::vector<MaterialRef> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    // The renderer's own copy of its first material, made on first use; null without materials.
    Material* material() { return ownMaterial().get(); }
    // The same copy, held as the scene's materials are, for components that keep it.
    MaterialRef ownMaterial();
    MaterialRef sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    void setSharedMaterial(MaterialRef m);

    static void describe(ComponentType<MeshRenderer>& type);

private:
    bool ownsFirst_ = false;
};
