// The app's own services for one engine: quitting, opening web addresses with the desktop's
// opener (http and https only, started without a shell, never waited for) and whether the
// machine has a network.
#pragma once
#include "platform/core/Engine.h"
#include "platform/services/NetworkWatch.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Application : public EngineModule {
public:
    explicit Application(Engine& /*engine*/) {}
    ~Application() override;

    // The engine's services (every engine has them; made on first use otherwise).
    static Application& of(Engine& engine);

    // Quitting: the frame loop (windowed or headless) ends after the current frame.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // Hands a checked address to the launcher. Returns false, with a warning logged, when the
    // address is refused or the launcher could not start; the game never waits for the opener.
    bool openAddress(std::string_view address);
    // Starts the opener for an address that passed the checks; returns what went wrong, if anything.
    using Launcher = std::function<std::optional<std::string>(const std::string& address)>;
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    // The desktop's opener: `program` (found on PATH) with the address as its one argument.
    static Launcher desktopOpener(std::string program = defaultOpenerProgram());
    // For runs without a desktop (headless, tests): the address is logged and kept, nothing starts.
    static Launcher recordOnly();
    static std::string defaultOpenerProgram();
    // The last address handed to the launcher, or empty.
    const std::string& lastOpenedAddress() const { return lastOpened_; }

    // Whether any network is there (not whether a server answers), as it is now: a change
    // shows at the next call. Tests and scripts set it.
    bool networkReachable();
    void setNetworkOverride(std::optional<bool> reachable) { networkOverride_ = reachable; }

    // Reaps openers that have ended.
    void draw() override;

private:
    bool quitRequested_ = false;
    Launcher launcher_ = desktopOpener();
    std::string lastOpened_;
    std::optional<bool> networkOverride_;
    std::unique_ptr<NetworkWatch> networkWatch_;  // made at the first question
};

// From the machine's interfaces: any interface that is up, is not a loopback, and has an
// IPv4 or IPv6 address counts, as a phone's "reachable" does.
bool systemNetworkReachable();
