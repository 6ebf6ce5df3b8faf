// The freight job.
#include "jobs/Trabalho.h"

#include "jobs/Carretinhaengateeoficina.h"
#include "jobs/JobSteps.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "state/DataGame.h"

using namespace jobs;

// Runs a freight job as a chain: buscartrabalho draws it and fills the board, then the three
// buttons lead through trabalhar, levardestino and finalizarfrete. The steps share trabalhoatual,
// which picks the places, load and pay, so it must not be redrawn between accepting and
// delivering. condicaocarretinhatrabalho marks that span for onFrame and the HUD.
void Trabalho::onStart() {
    irtrabalhar->addListener(*this, [this] { trabalhar(); });
    pegarcarga->addListener(*this, [this] { levardestino(); });
    finalizarentrega->addListener(*this, [this] { finalizarfrete(); });
}

void Trabalho::onFrame() {
    // While a job runs, accepting it has hidden the board; otherwise the leisure trailer decides.
    if (condicaocarretinhatrabalho) return;
    // This runs every frame outside a job, so showing or hiding the board elsewhere does not last.
    setShown(cuboentrarempregos, !Carretinhaengateeoficina::condicaocarretinhapasseio);
}

// Only prepares the offer: the fetch point is moved and the labels filled, but the job starts in
// trabalhar.
void Trabalho::buscartrabalho() {
    trabalhoatual = random().range(0, JobCount);
    const auto t = size_t(trabalhoatual);
    moveTo(localdoscriptpegar, localbuscarcarga[t]);
    mostrarbuscarcarga->text = ondevaibuscar[t];
    mostrarlevarcarga->text = ondevailevar[t];
    mostrarvalor->text = formatInt(valoresfretes[t]);
}

void Trabalho::trabalhar() {
    const auto t = size_t(trabalhoatual);
    // Both markers are placed now, but only the fetch marker is shown; levardestino shows the
    // other.
    moveTo(cuboengatar, localbuscarcarga[t]);
    moveTo(cubocompletarentrega, localentregarcarga[t]);
    hide(cuboentrarempregos);
    show(cuboengatar);
    // Its position was set by buscartrabalho, which therefore has to run first.
    show(localdoscriptpegar);
    condicaocarretinhatrabalho = true;
}

// The trailer is hitched to the car where it stopped in the pick-up zone: putting the car on the
// fetch point itself could set it across the road, on the far side, under the marker.
void Trabalho::levardestino() {
    const auto t = size_t(trabalhoatual);
    hide(localdoscriptpegar);
    moveTo(localdoscriptlevar, localentregarcarga[t]);
    show(localdoscriptlevar);
    show(carretinha);
    show(cargas[t]);
    // The HUD tests this marker before the delivery one, so it must be hidden for the line to move
    // on.
    hide(cuboengatar);
    show(cubocompletarentrega);
}

void Trabalho::finalizarfrete() {
    const auto t = size_t(trabalhoatual);
    show(cuboentrarempregos);
    hide(carretinha);
    // The load and the pay are both looked up by trabalhoatual, which must still be the job that
    // levardestino loaded.
    hide(cargas[t]);
    DataGame::Result += float(valoresfretes[t]);
    ++pagos;
    hide(cubocompletarentrega);
    hide(localdoscriptlevar);
    // From the next frame onFrame decides again whether the board shows.
    condicaocarretinhatrabalho = false;
}

void Trabalho::describe(ComponentType<Trabalho>& type) {
    // The draw is below JobCount, so requiring that many entries in each per-job array lets the
    // steps index without checks.
    type.field("localbuscarcarga", &Trabalho::localbuscarcarga).atLeast(JobCount);
    type.field("localentregarcarga", &Trabalho::localentregarcarga).atLeast(JobCount);
    type.field("localdoscriptpegar", &Trabalho::localdoscriptpegar);
    type.field("localdoscriptlevar", &Trabalho::localdoscriptlevar);
    type.field("carretinha", &Trabalho::carretinha);
    type.field("cargas", &Trabalho::cargas).atLeast(JobCount);
    type.field("irtrabalhar", &Trabalho::irtrabalhar);
    type.field("pegarcarga", &Trabalho::pegarcarga);
    type.field("finalizarentrega", &Trabalho::finalizarentrega);
    type.field("mostrarbuscarcarga", &Trabalho::mostrarbuscarcarga);
    type.field("mostrarlevarcarga", &Trabalho::mostrarlevarcarga);
    type.field("mostrarvalor", &Trabalho::mostrarvalor);
    type.field("ondevaibuscar", &Trabalho::ondevaibuscar).atLeast(JobCount);
    type.field("ondevailevar", &Trabalho::ondevailevar).atLeast(JobCount);
    type.field("valoresfretes", &Trabalho::valoresfretes).atLeast(JobCount);
    type.field("cuboentrarempregos", &Trabalho::cuboentrarempregos);
    type.field("cubocompletarentrega", &Trabalho::cubocompletarentrega);
    type.field("cuboengatar", &Trabalho::cuboengatar);
    type.field("CARRO", &Trabalho::CARRO);
    // Only the draw is callable by name; the other steps are reached through the listeners added
    // in onStart.
    type.operation("buscartrabalho", &Trabalho::buscartrabalho);
}
