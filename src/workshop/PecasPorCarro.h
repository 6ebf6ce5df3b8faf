// The player's car stands for whichever of the twelve cars is picked, with one parts record:
// this gives the record the picked car's own name and store keys ("Som" and "Rodas" followed by
// the car's name), and brings back that car's stored wheel set and sound system, so each car's
// choices are stored and restored apart. Until a car is picked the record's own keys stand.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "workshop/Pecascarro.h"

#include <string>
#include <vector>

class PecasPorCarro : public Component {
public:
    // Scene-configured: the record, and each car's name in the showroom's order (car 1 first).
    Ref<Pecascarro> pecas;
    std::vector<std::string> nomes;

    static void describe(ComponentType<PecasPorCarro>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void use();
    int used_ = -1;  // the car whose keys the record holds; switched again only when it changes
};
