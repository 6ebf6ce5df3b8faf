// The component kinds of the vehicle workshop, as scene files name them.
#include "workshop/WorkshopComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "workshop/Amassados.h"
#include "workshop/BrilhoMaterial.h"
#include "workshop/Metalicomaterial.h"
#include "workshop/Pecascarro.h"
#include "workshop/PecasPorCarro.h"
#include "workshop/SelecaoRodas.h"
#include "workshop/SuspAr.h"
#include "workshop/SuspensionVehicle.h"
#include "workshop/entraresairoficina.h"
#include "workshop/mudartexturas.h"
#include "workshop/oficinamoto.h"
#include "workshop/oficinasom.h"
#include "workshop/pecasmoto.h"
#include "workshop/selecionarrodas.h"

void registerWorkshopComponents(ComponentRegistry& registry) {
    registry.add<Pecascarro>("Pecascarro");
    registry.add<PecasPorCarro>("PecasPorCarro");
    registry.add<selecionarrodas>("selecionarrodas");
    registry.add<SelecaoRodas>("SelecaoRodas");
    registry.add<oficinasom>("oficinasom");
    registry.add<mudartexturas>("mudartexturas");
    registry.add<SuspAr>("SuspAr");
    registry.add<SuspensionVehicle>("SuspensionVehicle");
    registry.add<BrilhoMaterial>("BrilhoMaterial");
    registry.add<Metalicomaterial>("Metalicomaterial");
    registry.add<entraresairoficina>("entraresairoficina");
    registry.add<pecasmoto>("pecasmoto");
    registry.add<oficinamoto>("oficinamoto");
    registry.add<Amassados>("Amassados");
}

// The workshop's shared indices live in the game state; these components hold none of their own.
void resetWorkshopClassState() {}
