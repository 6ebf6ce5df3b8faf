// The showroom: pages through the cars, sells them, and picks the one to drive.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/TextLabel.h"

#include <vector>

class SelectionCar : public Component {
public:
    // Scene-configured.
    ObjectRef BotaoProximo;
    ObjectRef BotaoAnterior;
    std::vector<ObjectRef> Veiculos;
    std::vector<ObjectRef> BotoesComprar;
    std::vector<ObjectRef> DinheiroInsuficiente;
    std::vector<ObjectRef> DesejaComrpar;
    std::vector<ObjectRef> painelbotoes;
    std::vector<float> ValorCarros;
    std::vector<ObjectRef> BotaoComeçar;
    float QuantidadeVeiculos = 0;
    Ref<TextLabel> ValorVeiculos;

    // The car picked to drive, as an index; -1 until the player picks one. Never stored.
    inline static int carroatual = -1;

    void Proximo();
    void Anterior();
    // Buys car n (1 to 15); ComprarVeiculo1 ... 15 are registered on this.
    void ComprarVeiculo(int n);
    // Picks the car at index i (0 to 11); selecao0 ... 11 are registered on this.
    void selecao(int i);

    static void describe(ComponentType<SelectionCar>& type);

protected:
    void onFrame() override;
};
