// The showroom: pages through the cars, sells them, and picks the one to drive.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/TextLabel.h"

#include <string>
#include <vector>

class SelectionCar : public Component {
public:
    // Scene-configured.
    ObjectRef BotaoProximo;
    ObjectRef BotaoAnterior;
    std::vector<ObjectRef> Veiculos;
    std::vector<ObjectRef> BotoesComprar;
    std::vector<ObjectRef> DinheiroInsuficiente;
    std::vector<ObjectRef> DesejaComrpar;  // each car's question before it is bought
    std::vector<ObjectRef> painelbotoes;
    std::vector<float> ValorCarros;
    std::vector<ObjectRef> BotaoComeçar;
    float QuantidadeVeiculos = 0;
    Ref<TextLabel> ValorVeiculos;
    // Optional: shown in place of the price while the car on display is owned; empty shows the price.
    std::string TextoComprado;

    // The car picked to drive, as an index; -1 until the player picks one. Never stored.
    inline static int carroatual = -1;

    void Proximo();
    void Anterior();
    // Buys car n (1 to 15); ComprarVeiculo1 ... 15 are registered on this.
    void ComprarVeiculo(int n);
    // The buy button's question before car n is bought: shows the car's entry of DesejaComrpar
    // (whose confirm button buys) when the money covers the price, and otherwise tries the
    // purchase at once, which shows the not-enough-money panel. PerguntarCompra1 ... 15.
    void PerguntarCompra(int n);
    // Closes every purchase question (their cancel buttons, and after a confirmed purchase).
    void CancelarCompra();
    // Picks the car at index i (0 to 14); selecao0 ... 14 are registered on this.
    void selecao(int i);

    static void describe(ComponentType<SelectionCar>& type);

protected:
    void onFrame() override;
};
