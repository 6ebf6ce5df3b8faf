// Switches the GPS on from a fixed origin towards a fixed destination, once, 2 seconds after
// it starts (the route drawer has started by then).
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

    static void describe(ComponentType<ExemploGPS>& type);

protected:
    void onStart() override;

private:
    void LoadGPS();
};
