// Closing the fine window.
#include "traffic/Multa.h"

#include "platform/core/SceneObject.h"
#include "traffic/TrafficLights.h"

// Clears canPay for the rest of the current phase; the junction's cycle sets it again in the next.
void Multa::onZoneEnter(Collider&, const std::string& tag) {
    if (tag != "Player") return;
    TrafficLights* junction = object().getComponentInParent<TrafficLights>();
    if (junction && junction->canPay) junction->canPay = false;
}
