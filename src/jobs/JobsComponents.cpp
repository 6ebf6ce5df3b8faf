// The component kinds of the jobs, the trailer and the tow service, as scene files name them.
#include "jobs/JobsComponents.h"

#include "jobs/Carretinhaengateeoficina.h"
#include "jobs/ExemploGPStrabalho.h"
#include "jobs/ObjetivoTrabalho.h"
#include "jobs/Trabalho.h"
#include "jobs/Trabalhomoto.h"
#include "jobs/UBRETAXI.h"
#include "jobs/guinchar.h"
#include "jobs/guincho.h"
#include "jobs/guincho2.h"
#include "jobs/guincholocal.h"
#include "jobs/guinchomoto.h"
#include "jobs/trabalhogas.h"
#include "platform/core/ComponentRegistry.h"

// Ties each component class to the name scene files use for it, and resets the state these classes
// hold in static fields. A name changed here no longer matches scenes that use the old one.
void registerJobsComponents(ComponentRegistry& registry) {
    registry.add<Trabalho>("Trabalho");
    registry.add<Carretinhaengateeoficina>("Carretinhaengateeoficina");
    registry.add<Trabalhomoto>("Trabalhomoto");
    registry.add<UBRETAXI>("UBRETAXI");
    registry.add<trabalhogas>("trabalhogas");
    registry.add<guincho>("guincho");
    registry.add<guincholocal>("guincholocal");
    registry.add<guincho2>("guincho2");
    registry.add<guinchar>("guinchar");
    registry.add<guinchomoto>("guinchomoto");
    registry.add<ObjetivoTrabalho>("ObjetivoTrabalho");
    registry.add<ExemploGPStrabalho>("ExemploGPStrabalho");
}

// Static fields outlive the components, so they need resetting by hand; a new one needs a line
// here as well. Trabalhomoto resets itself because its static pick-up place is private.
void resetJobsClassState() {
    Trabalho::trabalhoatual = 0;
    Trabalho::condicaocarretinhatrabalho = false;
    Carretinhaengateeoficina::condicaocarretinhapasseio = false;
    Trabalhomoto::resetClassState();
}
