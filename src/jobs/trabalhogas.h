// The gas-cylinder delivery job: swaps the current car for the loaded pick-up truck, delivers
// six cylinders to places drawn from forty-one for a fee each, and reloads at the depot.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <optional>
#include <vector>

class trabalhogas : public Component {
public:
    // Scene-configured.
    ObjectRef cenasaveirogaz;
    ObjectRef carro;
    ObjectRef camerasaveiro;
    ObjectRef posicaoinicialcarro;
    std::vector<ObjectRef> botijoes;
    std::vector<ObjectRef> lugaresentrega;
    ObjectRef localirgps;
    // The current delivery place, 0 to 40; the job sets it.
    int entrega = 0;
    ObjectRef cubopegarmaiscarga;
    ObjectRef cubodaentrega;
    int valorporentrega = 0;
    ObjectRef canvasentregasconcluidas;
    std::vector<ObjectRef> camerasdrv;
    std::vector<ObjectRef> cenas;

    static constexpr int Cylinders = 6;
    static constexpr int Places = 41;
    // Every car that can be current (selecao0 ... selecao11) needs its scene part and camera.
    static constexpr size_t PerCarEntries = 12;

    void trabalhar();
    void proximaentrega();
    void pegarmaiscarga();
    void cancelartrabalho();

    int deliveriesMade() const { return quantidadedeentregasfeitas; }
    // Cylinders paid since the component was made (the HUD's completion notice counts them).
    int paidRounds() const { return pagos; }

    static void describe(ComponentType<trabalhogas>& type);

private:
    std::optional<size_t> car(const char* operation) const;
    void sendToDelivery();

    // Deliveries made from the current load, 0 to 5.
    int quantidadedeentregasfeitas = 0;
    int pagos = 0;
};
