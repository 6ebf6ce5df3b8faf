// The sound-system shop: the same enter, page, buy or take-after-advert and leave flow as the
// wheel shop, for the car's six sound systems, and the display of the chosen one in the car.
// A panel closed from outside is left as its leave button leaves it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "workshop/Pecascarro.h"

#include <string>
#include <vector>

class oficinasom : public Component {
public:
    // Scene-configured.
    std::vector<ObjectRef> caixas;  // read by nothing
    // Replaced at start by the first active parts record of the scene, whatever is set here.
    Ref<Pecascarro> carro;
    std::vector<float> valoressom;
    Ref<TextLabel> mostrarvalorsom;
    Ref<TextLabel> modelosom;
    ObjectRef panelsom;
    ObjectRef paneloficina;
    ObjectRef DinheiroInsuficiente;
    // Scene objects; the buttons on them are bound at start.
    Ref<Button> BotaoProximo;
    Ref<Button> BotaoAnterior;
    Ref<Button> comprar;
    Ref<Button> sair;
    Ref<Button> entrar;
    Ref<Button> btnsimanuncio;
    std::string veiculo;  // read by nothing

    // The sound system whose number and price are shown (and charged).
    int somatual = 0;
    // The sound system fitted before the panel was opened, or since the last purchase.
    int somusando = 0;

    // Sound systems are numbered 0 to 5.
    static constexpr int LastSystem = 5;
    static constexpr int SystemCount = LastSystem + 1;

    void Proximo();
    void Anterior();
    void coomprar();
    void anuncio();
    void saiir();
    void entraar();

    static void describe(ComponentType<oficinasom>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void storeChosenSystem();
    // Between entraar and saiir: the panel is open, and a system paged to is only on trial.
    bool open_ = false;
};
