// The wheel selector: a preview pager over fourteen wheel sets that shows the four wheels,
// number and price of the set on show. It pages the wheel shop's shared index, sells nothing
// and stores nothing.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <vector>

class SelecaoRodas : public Component {
public:
    // Scene-configured.
    // Set k occupies entries 4k to 4k + 3.
    std::vector<ObjectRef> Rodas;
    std::vector<float> valoresrodas;
    Ref<TextLabel> mostrarvalorrodas;
    Ref<TextLabel> modelorodas;
    // The number shown; paged with the shared index but never set from it.
    int rodaatual = 0;
    // Scene objects; the buttons on them are bound at start.
    Ref<Button> BotaoProximo;
    Ref<Button> BotaoAnterior;
    Ref<Button> comprar;  // used by nothing

    // The selector's sets are numbered 0 to 13, four wheels each.
    static constexpr int LastSet = 13;
    static constexpr int SetCount = LastSet + 1;
    static constexpr int WheelsPerSet = 4;

    void Proximo();
    void Anterior();

    static void describe(ComponentType<SelecaoRodas>& type);

protected:
    void onStart() override;
    void onFrame() override;
};
