// The object's own material and its shine slider, kept in step.
#include "workshop/BrilhoMaterial.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/Log.h"
#include "workshop/PaintMaterial.h"
#include "workshop/PartVariants.h"

void BrilhoMaterial::onStart() {
    if (!ownMaterial())
        logError(workshop::where(*this) + "needs a MeshRenderer with a material on its object; the shine slider does nothing");
}

void BrilhoMaterial::onFrame() {
    material = ownMaterial();
    if (!material) return;
    material->setShader(workshop::PaintShader);
    valuemetalico = material->getFloat(workshop::MetallicProperty);
    // Moving the slider writes the material first, so this reads back the value just set.
    slidermetalico->setValue(valuemetalico);
}

void BrilhoMaterial::SetValuemetalico(float) {
    valuemetalico = slidermetalico->value();
    if (!material) material = ownMaterial();
    if (material) workshop::setMetallic(*material, valuemetalico);
}

MaterialRef BrilhoMaterial::ownMaterial() const {
    MeshRenderer* renderer = object().getComponent<MeshRenderer>();
    return renderer ? renderer->ownMaterial() : nullptr;
}

void BrilhoMaterial::describe(ComponentType<BrilhoMaterial>& type) {
    type.field("slidermetalico", &BrilhoMaterial::slidermetalico);
    type.operation("SetValuemetalico", &BrilhoMaterial::SetValuemetalico);
}
