// The component kinds of traffic: spawning, AI vehicles, traffic lights, fine zones and the people on foot, as scene files name them.
#include "traffic/TrafficComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "traffic/AIController.h"
#include "traffic/AIInstantiate.h"
#include "traffic/AIOtimization.h"
#include "traffic/AIVehicle.h"
#include "traffic/AIWaypoint.h"
#include "traffic/Multa.h"
#include "traffic/Pedestre.h"
#include "traffic/TrafficLight.h"
#include "traffic/TrafficLights.h"
#include "traffic/Vehicles.h"

void registerTrafficComponents(ComponentRegistry& registry) {
    registry.add<Vehicles>("Vehicles");
    registry.add<AIController>("AIController");
    registry.add<AIInstantiate>("AIInstantiate");
    registry.add<AIOtimization>("AIOtimization");
    registry.add<AIVehicle>("AIVehicle");
    registry.add<AIWaypoint>("AIWaypoint");
    registry.add<TrafficLight>("TrafficLight");
    registry.add<TrafficLights>("TrafficLights");
    registry.add<Multa>("Multa");
    registry.add<Pedestre>("Pedestre");
}

// Traffic keeps no class-level fields.
void resetTrafficClassState() {}
