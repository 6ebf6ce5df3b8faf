// Arrays shorter than the jobs index, and starting indices outside them, are refused when the
// scene loads, with the object, the field and what is wrong.
#include "JobsScene.h"

#include <regex>

namespace {

// Each case edits the text of the working scene so that one field is wrong, and expects exactly
// one error that names the object path, the component, the field and the problem. The edits are
// plain text replacements, so they depend on how the scene file is spaced. The unedited scene is
// checked last and must give no errors.
class JobsSceneLoadTest : public JobsSceneTest {
protected:
    // Replaces the base SetUp, which would load the intact scene and run a frame; here the scene
    // texts go through sceneErrors instead.
    void SetUp() override {}
    // The scene with the first array named `field` replaced by `value`.
    static std::string withField(const std::string& field, const std::string& value) {
        // The match ends at the first closing bracket and expects one space after the colon, so it
        // suits flat arrays only. The quote before the name keeps "cargas" from matching inside a
        // longer name, and case counts, so "Cargas" is a separate field.
        const std::regex array("\"" + field + "\": \\[[^\\]]*\\]");
        return std::regex_replace(sceneText(), array, "\"" + field + "\": " + value, std::regex_constants::format_first_only);
    }
};

TEST_F(JobsSceneLoadTest, ShortArraysAndOutOfRangeStartsAreRefusedWithWhereAndWhat) {
    struct Case {
        std::string scene, error;
    };
    // Four entries are one short of five, the smallest minimum this array is tried against.
    // Repeating the same object adds no error of its own.
    const std::string four = "[\"player\", \"player\", \"player\", \"player\"]";
    // The limits are tried close to their edges where that is easy: destino 5 is one past the
    // highest place, 4, and indexcargas -1 is one below 0. Cargas is measured against the scene's
    // own quantidadecargas and not a fixed minimum.
    const Case cases[] = {
        {withField("valoresfretes", "[1, 2, 3, 4]"), "Jobs/Freight: Trabalho.valoresfretes: has 4 entries; at least 5 are needed"},
        {withField("cargas", four), "Jobs/Freight: Trabalho.cargas: has 4 entries; at least 5 are needed"},
        {withField("buscartrabalhoposicao", "[\"player\"]"), "Jobs/Moto: Trabalhomoto.buscartrabalhoposicao: has 1 entries; at least 2"},
        {withField("locaisentregar", four), "Jobs/Moto: Trabalhomoto.locaisentregar: has 4 entries; at least 50 are needed"},
        {withField("locaisentregas", four), "Jobs/RideHailing: UBRETAXI.locaisentregas: has 4 entries; at least 42 are needed"},
        {withField("clientesmotoecarro", four), "Jobs/RideHailing: UBRETAXI.clientesmotoecarro: has 4 entries; at least 6"},
        {withField("botijoes", four), "Jobs/Gas: trabalhogas.botijoes: has 4 entries; at least 6 are needed"},
        {withField("lugaresentrega", four), "Jobs/Gas: trabalhogas.lugaresentrega: has 4 entries; at least 41 are needed"},
        {withField("cenas", four), "Jobs/Gas: trabalhogas.cenas: has 4 entries; at least 12 are needed"},
        {withField("DRVCanvas", four), "Workshop: Carretinhaengateeoficina.DRVCanvas: has 4 entries; at least 12 are needed"},
        {withField("Cargas", "[\"player\"]"), "Workshop: Carretinhaengateeoficina.Cargas: has 1 entries; quantidadecargas is 4"},
        {withField("valores", "[1, 2, 3, 4]"), "Player: guincholocal.valores: has 4 entries; at least 9 are needed"},
        {withField("cubos", four), "UI/TowFree: guincho2.cubos: has 4 entries; at least 5 are needed"},
        {std::regex_replace(sceneText(), std::regex("\"kind\": \"guinchar\","), "\"kind\": \"guinchar\", \"destino\": 5,"),
         "UI/TowHold: guinchar.destino: is 5; it must be a place of cubos, from 0 to 4"},
        {std::regex_replace(sceneText(), std::regex("\"indexcargas\": 0"), "\"indexcargas\": -1"),
         "Workshop: Carretinhaengateeoficina.indexcargas: is -1; it must be from 0 to 3"},
    };
    for (const Case& c : cases) {
        const auto errors = sceneErrors(c.scene);
        // The exact count also catches an edit that matched nothing, because the text would then
        // be unchanged and give no error.
        ASSERT_EQ(errors.size(), 1u) << c.error;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    EXPECT_TRUE(sceneErrors(sceneText()).empty());
}

}  // namespace
