// A place's name as the player reads it ("Oficina", "Mercado Central"): the GPS's arrival notice
// names the place it finds on the destination object, or nearest where the destination stands.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>

class NomeLocal : public Component {
public:
    // Scene-configured.
    std::string nome;

    static void describe(ComponentType<NomeLocal>& type);
};
