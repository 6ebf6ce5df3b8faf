// The money counter on screen: shows and colours the money every frame, stores it, and holds
// the fixed rewards that buttons call and the two money keys.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/TextLabel.h"

class Dinheiro : public Component {
public:
    // Scene-configured.
    Ref<TextLabel> MoneyUI;
    Color cordodinheiro{1, 1, 1, 1};
    Color cordinheironegativo{1, 0, 0, 1};

    void DINHEIROPOW();
    void VIAGEM400();
    void VIAGEM600();
    void VIAGEM750();
    void ANUNCIO300();

    static void describe(ComponentType<Dinheiro>& type);

protected:
    void onFrame() override;
};
