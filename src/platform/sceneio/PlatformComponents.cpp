// The engine layer's component kinds, as scene files name them.
#include "platform/sceneio/PlatformComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/TextLabel.h"

// Ties the kind strings used in scene files to the component classes of the interface and text, so
// renaming a string here stops existing scenes from matching it.
void registerPlatformComponents(ComponentRegistry& registry) {
    registry.add<TextLabel>("TextLabel");
    registry.add<Text3D>("Text3D");
    registry.add<Button>("Button");
    registry.add<Slider>("Slider");
    registry.add<InputField>("InputField");
}
