// A dashboard's 3D text that repeats an on-screen text (the digital speed read-out).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Text3D.h"
#include "platform/ui/TextLabel.h"

class VELOCIMETROMESHPRO : public Component {
public:
    // Scene-configured.
    Ref<Text3D> velocimetro;
    Ref<TextLabel> velocanvas;

    static void describe(ComponentType<VELOCIMETROMESHPRO>& type);

protected:
    void onFrame() override;
};
