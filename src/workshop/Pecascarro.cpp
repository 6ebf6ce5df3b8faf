// The car's parts record and its load-time rules.
#include "workshop/Pecascarro.h"

#include "state/DataGame.h"
#include "workshop/oficinasom.h"

void Pecascarro::describe(ComponentType<Pecascarro>& type) {
    type.field("Nomecarro", &Pecascarro::Nomecarro);
    type.field("soms", &Pecascarro::soms).atLeast(oficinasom::SystemCount);
    // Nothing reads the other parts and their keys; scenes may leave them out.
    type.field("rodas", &Pecascarro::rodas).setOptional();
    type.field("suspensao", &Pecascarro::suspensao).setOptional();
    type.field("adesivos1", &Pecascarro::adesivos1).setOptional();
    type.field("adesivos2", &Pecascarro::adesivos2).setOptional();
    type.field("acessorios", &Pecascarro::acessorios).setOptional();
    type.field("keysom", &Pecascarro::keysom);
    type.field("keyrodas", &Pecascarro::keyrodas);
    type.field("keysuspensao", &Pecascarro::keysuspensao).setOptional();
    type.field("keyadesivos1", &Pecascarro::keyadesivos1).setOptional();
    type.field("keyadesivos2", &Pecascarro::keyadesivos2).setOptional();
    type.field("keyacessorios", &Pecascarro::keyacessorios).setOptional();
    type.check([](const Pecascarro& c, std::vector<FieldProblem>& problems) {
        if (c.keysom.empty()) problems.push_back({"keysom", "must name the store key of the car's sound system"});
        if (c.keyrodas.empty()) problems.push_back({"keyrodas", "must name the store key of the car's wheel set"});
        // One key for both would make a sound-system purchase change the stored wheels.
        // A part stored under a game-state key would change that key's type and lose its value.
        for (const auto& [field, key] : {std::pair<const char*, const std::string*>{"keysom", &c.keysom}, {"keyrodas", &c.keyrodas}})
            if (DataGame::isStateKey(*key))
                problems.push_back({field, "is \"" + *key + "\", a key of the game state; give the part its own key"});
        if (!c.keysom.empty() && c.keysom == c.keyrodas)
            problems.push_back({"keyrodas", "is \"" + c.keyrodas + "\", the same key as keysom; each choice needs its own key"});
    });
}
