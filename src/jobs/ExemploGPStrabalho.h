// Switches the GPS on towards the destination of the current freight job 2 seconds after it
// starts, and at once each time its object is shown again (the job's zone coming back for the
// next job); a job chosen meanwhile does not change the route until then.
#pragma once
#include "navigation/GPS.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

class ExemploGPStrabalho : public Component {
public:
    // Scene-configured.
    ObjectRef origem;
    // One destination per freight job, indexed like the job's places.
    std::vector<ObjectRef> destino;
    Ref<GPS> gps;

    static constexpr float StartDelay = 2;
    // The freight job draws its job from 0 to 4.
    static constexpr size_t FreightJobs = 5;

    static void describe(ComponentType<ExemploGPStrabalho>& type);

protected:
    void onStart() override;
    void onEnable() override;

private:
    void LoadGPS();

    bool started = false;
};
