// Quit, links and network reachability.
#include "platform/services/Application.h"

#include "platform/core/Log.h"
#include "platform/services/WebAddress.h"

#include <cstring>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Openers started and not yet reaped. They are never waited for; each pass collects the ended ones.
std::vector<pid_t>& startedOpeners() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapOpeners() {
    auto& pids = startedOpeners();
    std::erase_if(pids, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || r < 0;
    });
}

}  // namespace

Application::~Application() { reapOpeners(); }

Application& Application::of(Engine& engine) {
    if (Application* a = engine.module<Application>()) return *a;
    return static_cast<Application&>(engine.addModule(std::make_unique<Application>(engine)));
}

void Application::quit() {
    if (!quitRequested_) logInfo("The app is quitting.");
    quitRequested_ = true;
}

bool Application::openAddress(std::string_view address) {
    if (const auto problem = webAddressProblem(address)) {
        logWarning("Link not opened: " + printableAddress(address) + ": " + *problem);
        return false;
    }
    const std::string a(address);
    if (const auto failure = launcher_ ? launcher_(a) : std::optional<std::string>("no opener is set")) {
        logWarning("Link not opened: " + printableAddress(address) + ": " + *failure);
        return false;
    }
    lastOpened_ = a;
    return true;
}

Application::Launcher Application::desktopOpener(std::string program) {
#ifdef __EMSCRIPTEN__
    // In the browser a link opens in a new tab of it, with no way back to the game's page.
    (void)program;
    return [](const std::string& address) -> std::optional<std::string> {
        // With noopener the browser hands back no window to check: a blocked tab is not told.
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
        return std::nullopt;
    };
#endif
    return [program](const std::string& address) -> std::optional<std::string> {
        reapOpeners();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The opener reads nothing from the game and inherits none of its files.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
        // argv is the program and the address, exactly: no shell ever sees it.
        std::string prog = program, arg = address;
        char* argv[] = {prog.data(), arg.data(), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return "the opener " + program + " could not be started (" + std::strerror(rc) + ")";
        startedOpeners().push_back(pid);
        return std::nullopt;
    };
}

Application::Launcher Application::recordOnly() {
    return [](const std::string& address) -> std::optional<std::string> {
        logInfo("Link " + printableAddress(address) + " would open in the browser (no desktop in this run).");
        return std::nullopt;
    };
}

std::string Application::defaultOpenerProgram() {
#ifdef __APPLE__
    return "open";
#else
    return "xdg-open";
#endif
}

bool Application::networkReachable() {
    if (networkOverride_) return *networkOverride_;
    // Asking the interfaces is a netlink round trip (tens of microseconds); the watch asks only
    // after the kernel reported a change, so the answer is current on every frame.
    if (!networkWatch_) networkWatch_ = std::make_unique<NetworkWatch>(systemNetworkReachable);
    return networkWatch_->reachable();
}

void Application::draw() {
    if (!startedOpeners().empty()) reapOpeners();
}

bool systemNetworkReachable() {
#ifdef __EMSCRIPTEN__
    // The browser's own word, kept current by its online and offline events.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#endif
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const int family = i->ifa_addr->sa_family;
        reachable = family == AF_INET || family == AF_INET6;
    }
    ::freeifaddrs(list);
    return reachable;
}
