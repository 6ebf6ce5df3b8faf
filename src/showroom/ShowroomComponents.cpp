// The component kinds of the vehicle showroom, as scene files name them.
#include "showroom/ShowroomComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "showroom/CarroEmUso.h"
#include "showroom/SelectionCar.h"

void registerShowroomComponents(ComponentRegistry& registry) {
    registry.add<SelectionCar>("SelectionCar");
    registry.add<CarroEmUso>("CarroEmUso");
}

void resetShowroomClassState() { SelectionCar::carroatual = -1; }
