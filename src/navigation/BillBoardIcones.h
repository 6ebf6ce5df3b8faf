// Keeps the map's icons turned towards the map camera, every frame.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

class BillBoardIcones : public Component {
public:
    // Scene-configured.
    std::vector<ObjectRef> icones;
    ObjectRef cameraMinimapa;

    static void describe(ComponentType<BillBoardIcones>& type);

protected:
    void onFrame() override;

private:
    void GirarIcones();
};
