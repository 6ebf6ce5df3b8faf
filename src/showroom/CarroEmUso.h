// The town's player car stands for whichever of the fifteen cars the player picked: this shows
// the picked car's own object (its build, its trailer, its camera) and hides the others.
// Until a car is picked the scene's own choice stands.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

class CarroEmUso : public Component {
public:
    // Scene-configured: one object per car, in the showroom's order (car 1 first).
    std::vector<ObjectRef> carros;

    static void describe(ComponentType<CarroEmUso>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void show();
    int shown_ = -1;  // the car shown last; the objects are switched again only when it changes
};
