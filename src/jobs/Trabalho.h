// The freight job: draws a job at the job board, sends the player to fetch the trailer and
// its load, and pays on delivery. Its current job is read by the GPS triggers and the trailer.
// Each marker shows only while its step runs: the fetch marker from accepting to taking the
// load, the delivery marker from then to the delivery.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <string>
#include <vector>

class Trabalho : public Component {
public:
    // Scene-configured.
    std::vector<ObjectRef> localbuscarcarga;
    std::vector<ObjectRef> localentregarcarga;
    ObjectRef localdoscriptpegar;
    ObjectRef localdoscriptlevar;
    ObjectRef carretinha;
    std::vector<ObjectRef> cargas;
    Ref<Button> irtrabalhar;
    Ref<Button> pegarcarga;
    Ref<Button> finalizarentrega;
    Ref<TextLabel> mostrarbuscarcarga;
    Ref<TextLabel> mostrarlevarcarga;
    Ref<TextLabel> mostrarvalor;
    std::vector<std::string> ondevaibuscar;
    std::vector<std::string> ondevailevar;
    std::vector<int> valoresfretes;
    ObjectRef cuboentrarempregos;
    ObjectRef cubocompletarentrega;
    ObjectRef cuboengatar;
    // The player's car; the trailer is hitched to it where it stands, so nothing moves it.
    ObjectRef CARRO;

    // The number of the drawn job, 0 to 4; indexes every per-job array.
    inline static int trabalhoatual = 0;
    // A freight job has been accepted and not yet finished.
    inline static bool condicaocarretinhatrabalho = false;

    static constexpr int JobCount = 5;

    void buscartrabalho();

    // Deliveries paid since the component was made (the HUD's completion notice counts them).
    int paidRounds() const { return pagos; }

    static void describe(ComponentType<Trabalho>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void trabalhar();
    void levardestino();
    void finalizarfrete();

    int pagos = 0;
};
