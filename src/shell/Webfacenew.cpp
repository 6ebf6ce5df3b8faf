// The seven external links.
#include "shell/Webfacenew.h"

#include "platform/services/Application.h"
#include "platform/services/Settings.h"
#include "shell/GameSettings.h"

// Each link method passes its own settings key to openLink, which reads the address from the
// global settings at the moment of the call and hands it to the application to open, so a changed
// setting counts from the next click.
void Webfacenew::FACEBOOK() { openLink(setting::LinkSocialPage); }
void Webfacenew::YOUTUBE() { openLink(setting::LinkVideoChannel); }
void Webfacenew::INSTAGRAM() { openLink(setting::LinkPhotoProfile); }
void Webfacenew::GPWHATS() { openLink(setting::LinkGroupChat); }
void Webfacenew::BASESKINS() { openLink(setting::LinkSkinBaseFiles); }
void Webfacenew::SUPORTEVORK() { openLink(setting::LinkSupportForm); }
void Webfacenew::SITESKINS() { openLink(setting::LinkSkinsPage); }

void Webfacenew::openLink(const char* settingKey) { Application::of(engine()).openAddress(Settings::global().getString(settingKey)); }

// The operation strings are separate from the method names, so renaming a method leaves them as
// they are.
void Webfacenew::describe(ComponentType<Webfacenew>& type) {
    type.operation("FACEBOOK", &Webfacenew::FACEBOOK);
    type.operation("YOUTUBE", &Webfacenew::YOUTUBE);
    type.operation("INSTAGRAM", &Webfacenew::INSTAGRAM);
    type.operation("GPWHATS", &Webfacenew::GPWHATS);
    type.operation("BASESKINS", &Webfacenew::BASESKINS);
    type.operation("SUPORTEVORK", &Webfacenew::SUPORTEVORK);
    type.operation("SITESKINS", &Webfacenew::SITESKINS);
}
