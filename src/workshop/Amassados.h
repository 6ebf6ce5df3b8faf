// A vehicle's knocks: a hit above `ImpactFrom` (the body's change of speed in one physics step)
// shakes the cameras riding on it and, on a car with a parts record, dents it. The dents (0 to 1)
// are kept per car in the store under "Amassados" and the car's name, show as marks on the car's
// looks (the first share of each group's marks, fitted to the body), and the workshop's repair button takes them off
// for a fee that grows with them.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "workshop/Pecascarro.h"

#include <string>
#include <vector>

class Amassados : public Component {
public:
    // Scene-configured; all optional. Without a record the vehicle only shakes.
    Ref<Pecascarro> pecas;          // names the car whose dents these are
    std::vector<ObjectRef> marcas;  // groups of marks: their first children show the dents
    // The body (its box collider's size) the marks were placed for; when set, each group is
    // stretched across and along by the body's size over it, so one set fits every car.
    Vec3 medida{0, 0, 0};
    Ref<Button> reparar;       // the workshop's repair button: its label gives the fee
    ObjectRef semDinheiro;     // shown when the money does not cover the fee
    float precoMaximo = 1500;  // the fee for a car dented through and through

    // The dents of the car in use, 0 (none) to 1.
    float dano = 0;
    int batidas = 0;  // hits felt since the start

    // A change of speed in one step (m/s, across the ground) that is felt, and one that dents
    // the car through and through.
    static constexpr float ImpactFrom = 3.0f;
    static constexpr float ImpactFull = 30.0f;
    static constexpr const char* KeyPrefix = "Amassados";

    // What a repair costs now, in whole money.
    int preco() const;
    // The workshop's repair: strictly more money than the fee pays it and the dents come off;
    // otherwise the not-enough-money notice shows (until the panel closes).
    void Reparar();
    // A hit of `change` m/s: the cameras shake and the car dents, as a contact would.
    void impacto(float change);

    static void describe(ComponentType<Amassados>& type);

protected:
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onContact(Collider& other, const std::string& tag) override;

private:
    std::string key() const;
    void load();
    void show();

    Vec3 stepVelocity_{0};
    std::string loadedFor_;  // the car whose dents `dano` holds
    int shownFee_ = -1;
};
