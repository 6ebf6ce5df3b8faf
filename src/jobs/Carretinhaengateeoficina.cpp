// The leisure trailer: load kinds, hitching, and the customising view.
#include "jobs/Carretinhaengateeoficina.h"

#include "jobs/JobSteps.h"
#include "jobs/Trabalho.h"

#include <string>

using namespace jobs;

// Two groups of objects follow indexcargas: the previews in Cargas, refreshed each frame, and the
// loads on the current car's trailer, refreshed only by paging and hitching. The per-car half of
// each operation goes through car(), and is skipped when no usable car is selected while the rest
// still runs. Hitching also sets a class-level flag that Trabalho reads to hide its job board, and
// Trabalho's own flag hides the hitching object here, so the two trailers keep out of each other's
// way.
void Carretinhaengateeoficina::onFrame() {
    // No hitching while a freight job runs.
    setShown(cuboreceberengate, !Trabalho::condicaocarretinhatrabalho);
    // Only the selected preview stays shown; the others are hidden before it is shown, so an
    // object listed under two kinds ends the frame as the selected kind wants it.
    for (size_t i = 0; i < Cargas.size(); ++i)
        if (int(i) != indexcargas) hide(Cargas[i]);
    // Indexed without a test: describe() checks the starting value against Cargas, and the paging
    // operations keep it from 0 to quantidadecargas - 1.
    show(Cargas[size_t(indexcargas)]);
}

// Only the length of carretinhas is compared, yet the result also indexes cargas0 to cargas2,
// DRVCameras and DRVCanvas, so those must be at least as long.
std::optional<size_t> Carretinhaengateeoficina::car(const char* operation) const {
    return currentCar(std::string("Carretinhaengateeoficina.") + operation, carretinhas.size());
}

// Kinds above 2 have no load on the cars' trailers.
void Carretinhaengateeoficina::showLoad(size_t c) {
    // With indexcargas at 1, this hides cargas0, the next line shows cargas1 and the last hides
    // cargas2. At 3 all three end up hidden.
    setShown(cargas0[c], indexcargas == 0);
    setShown(cargas1[c], indexcargas == 1);
    setShown(cargas2[c], indexcargas == 2);
}

void Carretinhaengateeoficina::Anterior() {
    // Stops at the first kind instead of wrapping round. The index moves before the car is looked
    // up, so the preview pages even when no car has been picked.
    if (indexcargas > 0) indexcargas -= 1;
    if (const auto c = car("Anterior")) showLoad(*c);
}

void Carretinhaengateeoficina::Proximo() {
    // With quantidadecargas at 4 the index goes no higher than 3, and a further call only
    // reapplies the same load.
    if (indexcargas < quantidadecargas - 1) indexcargas += 1;
    if (const auto c = car("Proximo")) showLoad(*c);
}

void Carretinhaengateeoficina::Engatar() {
    const auto c = car("Engatar");
    if (c) showLoad(*c);
    hide(carretinhaloja);
    if (c) show(carretinhas[*c]);
    // Set even when no car was found. From then on Trabalho::onFrame keeps the job board hidden
    // until desengatar clears this.
    condicaocarretinhapasseio = true;
}

void Carretinhaengateeoficina::desengatar() {
    const auto c = car("desengatar");
    show(carretinhaloja);
    if (c) hide(carretinhas[*c]);
    condicaocarretinhapasseio = false;
    // The loads are objects of their own, so each is hidden along with the trailer. indexcargas is
    // left as it is, and the next Engatar brings the same kind back through showLoad.
    if (c) {
        hide(cargas0[*c]);
        hide(cargas1[*c]);
        hide(cargas2[*c]);
    }
}

void Carretinhaengateeoficina::Customizar() {
    // Only the current car's canvas and camera give way to the workshop's. sairCustomizar looks
    // the car up again, so it restores those of whichever car is current by then.
    if (const auto c = car("Customizar")) {
        hide(DRVCanvas[*c]);
        hide(DRVCameras[*c]);
    }
    show(canvascustomizar);
    show(Cameraoficina);
}

void Carretinhaengateeoficina::sairCustomizar() {
    if (const auto c = car("sairCustomizar")) {
        show(DRVCanvas[*c]);
        show(DRVCameras[*c]);
    }
    hide(canvascustomizar);
    hide(Cameraoficina);
}

void Carretinhaengateeoficina::describe(ComponentType<Carretinhaengateeoficina>& type) {
    using C = Carretinhaengateeoficina;
    type.field("Cargas", &C::Cargas);
    type.field("Cameraoficina", &C::Cameraoficina);
    type.field("carretinhaloja", &C::carretinhaloja);
    type.field("canvascustomizar", &C::canvascustomizar);
    type.field("cuboreceberengate", &C::cuboreceberengate);
    type.field("indexcargas", &C::indexcargas).setOptional();
    type.field("quantidadecargas", &C::quantidadecargas);
    // This minimum and the ones below let one car index serve all the per-car arrays.
    type.field("carretinhas", &C::carretinhas).atLeast(PerCarEntries);
    type.field("cargas0", &C::cargas0).atLeast(PerCarEntries);
    type.field("cargas1", &C::cargas1).atLeast(PerCarEntries);
    type.field("cargas2", &C::cargas2).atLeast(PerCarEntries);
    type.field("DRVCameras", &C::DRVCameras).atLeast(PerCarEntries);
    type.field("DRVCanvas", &C::DRVCanvas).atLeast(PerCarEntries);
    type.operation("Anterior", &C::Anterior);
    type.operation("Proximo", &C::Proximo);
    type.operation("Engatar", &C::Engatar);
    type.operation("desengatar", &C::desengatar);
    type.operation("Customizar", &C::Customizar);
    type.operation("sairCustomizar", &C::sairCustomizar);
    type.check([](const C& c, std::vector<FieldProblem>& problems) {
        if (c.quantidadecargas < 1) {
            problems.push_back({"quantidadecargas", "must be at least 1 (paging stays within 0 to quantidadecargas - 1)"});
            // Stops here because the checks below build on a valid count: with 0 the last message
            // would ask for an index from 0 to -1.
            return;
        }
        // The cast is sound because the count is at least 1 by now; a negative one would turn into
        // a huge size.
        if (c.Cargas.size() < size_t(c.quantidadecargas))
            problems.push_back({"Cargas", "has " + std::to_string(c.Cargas.size()) + " entries; quantidadecargas is " +
                                              std::to_string(c.quantidadecargas) + ", so at least that many are needed"});
        if (c.indexcargas < 0 || c.indexcargas >= c.quantidadecargas)
            problems.push_back({"indexcargas", "is " + std::to_string(c.indexcargas) + "; it must be from 0 to " +
                                                   std::to_string(c.quantidadecargas - 1)});
    });
}
