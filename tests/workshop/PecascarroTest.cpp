// The load-time rules of the parts records: six sound systems per car, and store keys that
// are named, not shared between the choices of one record, and not keys of the game state.
#include "workshop/Pecascarro.h"

#include "support/EngineFixture.h"

namespace {

// Loads tiny scenes, each with one faulty parts record, and checks that the loader refuses them
// with an error naming the object, the field and the fault. Cars and motorbikes follow the same
// key rules, because two choices under one key would overwrite each other and a key of the game
// state would be overwritten by a choice.
class PecascarroTest : public EngineFixture {};

TEST_F(PecascarroTest, RecordsThatWouldMixOrLoseChoicesAreRefusedAtLoad) {
    struct Case {
        const char* record;
        const char* error;
    };
    // Each record has exactly one fault. The motorbike records leave all their part lists empty,
    // which is no error, so only their keys are at issue.
    const Case cases[] = {
        {R"({"kind": "Pecascarro", "Nomecarro": "Tatu", "soms": ["o","o","o","o","o"], "keysom": "S", "keyrodas": "R"})",
         "Car: Pecascarro.soms: has 5 entries; at least 6 are needed"},
        {R"({"kind": "Pecascarro", "Nomecarro": "Tatu", "soms": ["o","o","o","o","o","o"], "keysom": "K", "keyrodas": "K"})",
         "Car: Pecascarro.keyrodas: is \"K\", the same key as keysom"},
        {R"({"kind": "Pecascarro", "Nomecarro": "Tatu", "soms": ["o","o","o","o","o","o"], "keysom": "", "keyrodas": "R"})",
         "Car: Pecascarro.keysom: must name the store key"},
        {R"({"kind": "pecasmoto", "descargas": [], "retrovisores": [], "rabeta": [], "ferrostras": [], "ferrofrente": [],
             "descarga": "A", "retrovisor": "B", "rabetas": "C", "ferrotras": "A", "ferrosfrente": "E"})",
         "Car: pecasmoto.ferrotras: is \"A\", the same key as descarga"},
        {R"({"kind": "Pecascarro", "Nomecarro": "Tatu", "soms": ["o","o","o","o","o","o"], "keysom": "Dinheiro", "keyrodas": "R"})",
         "Car: Pecascarro.keysom: is \"Dinheiro\", a key of the game state"},
        {R"({"kind": "pecasmoto", "descargas": [], "retrovisores": [], "rabeta": [], "ferrostras": [], "ferrofrente": [],
             "descarga": "A", "retrovisor": "Carro3", "rabetas": "C", "ferrotras": "D", "ferrosfrente": "E"})",
         "Car: pecasmoto.retrovisor: is \"Carro3\", a key of the game state"},
    };
    for (const Case& c : cases) {
        // Object o exists so that the entries of soms resolve; otherwise unresolved references
        // would add errors and break the count of one.
        const auto errors = sceneErrors(
            std::string(R"({"objects": [{"id": "o", "name": "O"}, {"id": "car", "name": "Car", "components": [)") + c.record + "]}]}");
        ASSERT_EQ(errors.size(), 1u) << c.error;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

}  // namespace
