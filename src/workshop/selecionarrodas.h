// The wheel shop of one car: pages the wheel sets, sells the set on show or gives it after an
// advert, puts the old set back on leaving (also when the panel is closed from outside, as a
// zone closes it when the car leaves), and keeps the car's chosen set on its wheels.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "workshop/Pecascarro.h"

#include <array>
#include <vector>

class selecionarrodas : public Component {
public:
    // Scene-configured.
    Ref<Pecascarro> carro;
    // Entry i of each array is wheel set i at that wheel.
    std::vector<ObjectRef> direitafrente;
    std::vector<ObjectRef> esquerdafrente;
    std::vector<ObjectRef> direitatras;
    std::vector<ObjectRef> esquerdatras;
    std::vector<float> valoresrodas;
    Ref<TextLabel> mostrarvalorrodas;
    Ref<TextLabel> modelorodas;
    ObjectRef panelrodas;
    ObjectRef paneloficina;
    ObjectRef DinheiroInsuficiente;
    // Scene objects; the buttons on them are bound at start.
    Ref<Button> BotaoProximo;
    Ref<Button> BotaoAnterior;
    Ref<Button> comprar;
    Ref<Button> sair;
    Ref<Button> entrar;
    Ref<Button> btnsimanuncio;

    // The set whose number and price are shown (and charged).
    int rodaatual = 0;
    // The set fitted before the panel was opened, or since the last purchase.
    int rodausando = 0;

    // Wheel sets are numbered 0 to 18.
    static constexpr int LastSet = 18;
    static constexpr int SetCount = LastSet + 1;

    void Proximo();
    void Anterior();
    void coomprar();
    void anuncio();
    void saiir();
    void entraar();

    static void describe(ComponentType<selecionarrodas>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    // Between entraar and saiir: the panel is open, and a set paged to is only on trial.
    bool open_ = false;

    // The four wheel arrays in the order the frame hook shows them.
    std::array<const std::vector<ObjectRef>*, 4> wheels() const;
    void storeChosenSet();
};
