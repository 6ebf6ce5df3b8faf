// The component kinds of vehicle gadgets, instruments and sound effects, as scene files name them.
#include "gadgets/GadgetsComponents.h"

#include "gadgets/ControlesDoVeiculo.h"
#include "gadgets/GuiaInicial.h"
#include "gadgets/RASPARGRAU.h"
#include "gadgets/Setas.h"
#include "gadgets/SomDoCarro.h"
#include "gadgets/SomGraveObj.h"
#include "gadgets/TrocaCam.h"
#include "gadgets/VELOCIMETRO.h"
#include "gadgets/VELOCIMETROMESHPRO.h"
#include "gadgets/abrirportas.h"
#include "gadgets/abrirvidro.h"
#include "gadgets/botaotest.h"
#include "gadgets/farol.h"
#include "gadgets/piscas.h"
#include "gadgets/volumecamera.h"
#include "platform/core/ComponentRegistry.h"

// Ties each gadget class to the name string given for it, and puts back the stereo settings that
// volumecamera keeps in static fields. Registration creates no gadget by itself; it only makes the
// kinds known to the registry passed in.
void registerGadgetsComponents(ComponentRegistry& registry) {
    registry.add<Setas>("Setas");
    registry.add<piscas>("piscas");
    registry.add<farol>("farol");
    registry.add<abrirportas>("abrirportas");
    registry.add<botaotest>("botaotest");
    registry.add<abrirvidro>("abrirvidro");
    registry.add<VELOCIMETRO>("VELOCIMETRO");
    registry.add<VELOCIMETROMESHPRO>("VELOCIMETROMESHPRO");
    registry.add<TrocaCam>("TrocaCam");
    registry.add<volumecamera>("volumecamera");
    registry.add<SomGraveObj>("SomGraveObj");
    registry.add<RASPARGRAU>("RASPARGRAU");
    registry.add<SomDoCarro>("SomDoCarro");
    registry.add<ControlesDoVeiculo>("ControlesDoVeiculo");
    registry.add<GuiaInicial>("GuiaInicial");
}

// The stereo's level and switch are the player's for the run.
void resetGadgetsClassState() {
    // Static fields outlive the scene's components, so a new run in the same process would
    // otherwise begin with the last player's level and switch. A class-level field added to
    // another gadget needs its own line here.
    volumecamera::nivel = 0.5f;
    volumecamera::ligado = false;
}
