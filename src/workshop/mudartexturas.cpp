// Paging and showing the speaker texture.
#include "workshop/mudartexturas.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "state/DataGame.h"
#include "workshop/PartVariants.h"

void mudartexturas::onStart() {
    // The index comes from the save; one that this pager cannot reach (the scene lost
    // textures since) starts again from texture 0. Nothing here stores it.
    const int i = DataGame::indexsomtextura;
    // quantidadetexturas is the highest index, not a count: at 4, the indices 0 to 4 pass and 5 is
    // reset.
    if (i < 0 || i > quantidadetexturas) {
        logWarning(workshop::where(*this) + "the speaker texture " + std::to_string(i) + " is outside 0 to " +
                   std::to_string(quantidadetexturas) + "; texture 0 is shown");
        DataGame::indexsomtextura = 0;
    }
    // The buttons only move the shared index; onFrame carries the change to the label and the
    // material.
    proximo->addListener(*this, [this] { Proximo(); });
    anterior->addListener(*this, [this] { Anterior(); });
}

// Everything shown is derived again each frame from the index in the game state, so a change made
// elsewhere appears without a call to this component.
void mudartexturas::onFrame() {
    mostrartexturaatual->text = formatInt(DataGame::indexsomtextura);
    // Follows the speaker object's own active flag, so hiding one of its parents does not by
    // itself close the panel.
    paneltextura->setActive(somdatextura->activeSelf());
    // onStart checks the index only once, so shownVariant guards each lookup by falling back to 0.
    // That entry exists because describe asks for at least one texture.
    materialmudar->setMainTexture(texturas[size_t(workshop::shownVariant(DataGame::indexsomtextura, texturas.size()))]);
}

// Paging stops at the last texture instead of wrapping: with quantidadetexturas at 4, a press at
// index 4 changes nothing.
void mudartexturas::Proximo() {
    if (DataGame::indexsomtextura < quantidadetexturas) DataGame::indexsomtextura += 1;
}

// Stops at 0, which keeps the index from going negative.
void mudartexturas::Anterior() {
    if (DataGame::indexsomtextura > 0) DataGame::indexsomtextura -= 1;
}

void mudartexturas::describe(ComponentType<mudartexturas>& type) {
    type.field("materialmudar", &mudartexturas::materialmudar);
    type.field("texturas", &mudartexturas::texturas).atLeast(1);
    type.field("proximo", &mudartexturas::proximo);
    type.field("anterior", &mudartexturas::anterior);
    type.field("paneltextura", &mudartexturas::paneltextura);
    type.field("somdatextura", &mudartexturas::somdatextura);
    type.field("quantidadetexturas", &mudartexturas::quantidadetexturas);
    type.field("mostrartexturaatual", &mudartexturas::mostrartexturaatual);
    type.operation("Proximo", &mudartexturas::Proximo);
    type.operation("Anterior", &mudartexturas::Anterior);
    type.check([](const mudartexturas& c, std::vector<FieldProblem>& problems) {
        if (c.quantidadetexturas < 0) {
            problems.push_back({"quantidadetexturas", "must be 0 or more (the highest texture index paging reaches)"});
            // Leaves before the conversion below, where a negative number would wrap as an
            // unsigned size.
            return;
        }
        // One more than the highest index, as counting starts at 0: paging up to 4 needs 5
        // textures.
        const size_t needed = size_t(c.quantidadetexturas) + 1;
        if (c.texturas.size() < needed)
            problems.push_back({"texturas", "has " + std::to_string(c.texturas.size()) + " entries; paging reaches index " +
                                                std::to_string(c.quantidadetexturas) + ", so at least " + std::to_string(needed) +
                                                " are needed"});
    });
}
