// A car's parts record: its sound systems and part objects, and the progress-store keys
// under which the workshop keeps the car's choices. Data only; it has no behaviour.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>
#include <vector>

class Pecascarro : public Component {
public:
    // Scene-configured.
    std::string Nomecarro;
    std::vector<ObjectRef> soms;
    std::vector<ObjectRef> rodas;
    std::vector<ObjectRef> suspensao;
    std::vector<ObjectRef> adesivos1;
    std::vector<ObjectRef> adesivos2;
    std::vector<ObjectRef> acessorios;
    std::string keysom;
    std::string keyrodas;
    std::string keysuspensao;
    std::string keyadesivos1;
    std::string keyadesivos2;
    std::string keyacessorios;

    static void describe(ComponentType<Pecascarro>& type);
};
