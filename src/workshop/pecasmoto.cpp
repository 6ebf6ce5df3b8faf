// The motorbike's parts record and its load-time rules.
#include "workshop/pecasmoto.h"

#include "state/DataGame.h"

#include <map>

// Registers the five variant lists and the five store-key strings under their field names, then
// adds one check that judges the keys together. The check walks the keys in a fixed order and
// appends to the problem list instead of stopping, so a record with several bad keys has them all
// reported in one go. A key yields at most one problem, because the three tests form a single
// else-if chain.
void pecasmoto::describe(ComponentType<pecasmoto>& type) {
    type.field("descargas", &pecasmoto::descargas);
    type.field("retrovisores", &pecasmoto::retrovisores);
    type.field("rabeta", &pecasmoto::rabeta);
    type.field("ferrostras", &pecasmoto::ferrostras);
    type.field("ferrofrente", &pecasmoto::ferrofrente);
    type.field("descarga", &pecasmoto::descarga);
    type.field("retrovisor", &pecasmoto::retrovisor);
    type.field("rabetas", &pecasmoto::rabetas);
    type.field("ferrotras", &pecasmoto::ferrotras);
    type.field("ferrosfrente", &pecasmoto::ferrosfrente);
    type.check([](const pecasmoto& c, std::vector<FieldProblem>& problems) {
        // Two kinds under one key would overwrite each other's choice at every change.
        std::map<std::string, const char*> seen;
        const std::pair<const char*, const std::string*> keys[] = {{"descarga", &c.descarga},
                                                                   {"retrovisor", &c.retrovisor},
                                                                   {"rabetas", &c.rabetas},
                                                                   {"ferrotras", &c.ferrotras},
                                                                   {"ferrosfrente", &c.ferrosfrente}};
        for (const auto& [field, key] : keys) {
            // An empty key is caught before it can enter the map, so two empty fields give two
            // missing-key problems and no duplicate.
            if (key->empty()) {
                problems.push_back({field, "must name the store key of this part's chosen variant"});
            } else if (DataGame::isStateKey(*key)) {
                problems.push_back({field, "is \"" + *key + "\", a key of the game state; give the part its own key"});
            } else if (auto [it, fresh] = seen.emplace(*key, field); !fresh) {
                // emplace leaves the map as it was when the key is already there, so the first
                // user is the one named: with the same key in descarga and rabetas, the problem is
                // filed under rabetas and mentions descarga.
                problems.push_back({field, "is \"" + *key + "\", the same key as " + it->second + "; each part kind needs its own key"});
            }
        }
    });
}
