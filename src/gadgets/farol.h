// Headlights switched on and off by one button, which is drawn lit while they are on.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"

class farol : public Component {
public:
    // Scene-configured.
    ObjectRef farois;
    // Optional: the switch's button, lit while the headlights are on.
    Ref<Button> botao;

    void ligaredesligarfarol();

    static void describe(ComponentType<farol>& type);

protected:
    void onFrame() override;
};
