// The HUD's line for the job step under way ("Leve a carga até Mercado Central — 1,2 km"), its
// distance from the vehicle in use updated every frame, and a notice with the pay each time a
// job pays a round. It only reads the jobs: which step runs is told by the zones they show.
#pragma once
#include "jobs/Trabalho.h"
#include "jobs/Trabalhomoto.h"
#include "jobs/UBRETAXI.h"
#include "jobs/trabalhogas.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/TextLabel.h"

#include <optional>
#include <string>
#include <vector>

class ObjetivoTrabalho : public Component {
public:
    // Scene-configured.
    // The objective line; its object is shown only while a job step runs.
    Ref<TextLabel> texto;
    // The completion notice; its object is shown for `duracaoaviso` seconds after each pay.
    Ref<TextLabel> aviso;
    float duracaoaviso = 4;
    // What the player may be in or on, first match wins: an object counts while it is shown and,
    // if it is a vehicle, while it takes the rider's input (the walking character, the rider on
    // the motorbike, the gas truck, the car).
    std::vector<ObjectRef> jogador;
    // The jobs, each optional.
    Ref<Trabalho> frete;
    Ref<Trabalhomoto> entregas;
    Ref<UBRETAXI> corridas;
    Ref<trabalhogas> gas;
    // Names of the places, indexed like each job's places; a missing name reads "o destino".
    std::vector<std::string> lugaresbuscarmoto;
    std::vector<std::string> lugaresentregamoto;
    std::vector<std::string> lugarescorridas;
    std::vector<std::string> lugaresgas;
    std::string deposito;

    struct Step {
        std::string what;  // "Leve a carga até Mercado Central"
        ObjectRef where;   // the zone the step ends in
    };
    // The step under way, from the first job that runs one (freight, deliveries, rides, gas).
    std::optional<Step> currentStep() const;
    // The vehicle in use, or nothing when no candidate counts.
    ObjectRef vehicleInUse() const;

    // "850 m" (to the nearest 10 m) under a kilometre, "1,2 km" from there on.
    static std::string distanceText(float metres);

    static void describe(ComponentType<ObjetivoTrabalho>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    struct Counts {
        int frete = 0, entregas = 0, corridas = 0, gas = 0;
    };
    Counts paidNow() const;
    // The notice for a pay seen since the last frame, if any.
    std::optional<std::string> newPay(const Counts& now) const;

    Counts seen;
    float noticeLeft = 0;
};
