// Switches the GPS on from a fixed origin towards a fixed destination 2 seconds after it starts
// (the route drawer has started by then), at once each time its object is shown again, and
// each time the destination jumps to a new place while it is shown: a job that moves its marker
// on to the next leg gets the route there even after guidance ended at the last one.
#pragma once
#include "navigation/GPS.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class ExemploGPS : public Component {
public:
    // Scene-configured.
    ObjectRef origem;
    ObjectRef destino;
    Ref<GPS> gps;

    static constexpr float StartDelay = 2;
    // A destination this far (in metres) from where the last route went has moved on to a new place.
    static constexpr float NewPlaceDistance = 1;

    static void describe(ComponentType<ExemploGPS>& type);

protected:
    void onStart() override;
    void onEnable() override;
    void onFrame() override;

private:
    void LoadGPS();

    bool started = false;
    bool routed = false;
    Vec3 routedTo{0};
};
