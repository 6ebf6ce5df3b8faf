// Three buttons that show the GPS marker and move it to the fuel station, the workshop or the
// clothing store; guidance towards the marker follows it at its next re-route search.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class efangps : public Component {
public:
    // Scene-configured.
    ObjectRef player;  // read by nothing
    ObjectRef localposto;
    ObjectRef locallojaderoupas;
    ObjectRef localoficina;
    ObjectRef localgps;

    void irposto();
    void iroficina();
    void irlojaderoupas();

    static void describe(ComponentType<efangps>& type);

private:
    void showMarkerAt(const ObjectRef& place);
};
