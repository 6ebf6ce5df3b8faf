// The shared material's metallic value, from its slider.
#include "workshop/Metalicomaterial.h"

#include "workshop/PaintMaterial.h"

// Writes the slider's value every frame without comparing, so a metallic value set elsewhere on
// this material is soon overwritten.
void Metalicomaterial::onFrame() { workshop::setMetallic(*Materialdometalico, slidermetalico->value()); }

void Metalicomaterial::describe(ComponentType<Metalicomaterial>& type) {
    type.field("Materialdometalico", &Metalicomaterial::Materialdometalico);
    type.field("slidermetalico", &Metalicomaterial::slidermetalico);
}
