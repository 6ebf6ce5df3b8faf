// The link buttons: each opens one of seven web addresses, held as settings, in the browser.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class Webfacenew : public Component {
public:
    void FACEBOOK();
    void YOUTUBE();
    void INSTAGRAM();
    void GPWHATS();
    void BASESKINS();
    void SUPORTEVORK();
    void SITESKINS();

    static void describe(ComponentType<Webfacenew>& type);

private:
    // Opens the address under a setting; the game does not wait for the browser.
    void openLink(const char* settingKey);
};
