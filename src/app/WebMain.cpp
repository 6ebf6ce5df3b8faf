// The browser's entry point: the game from its menu on the save kept in the browser's storage
// (mounted at /save by the page before main), one turn of the windowed loop per animation
// frame, the storage written back at most every two seconds while the game runs.
#ifdef __EMSCRIPTEN__
#include "app/GameSession.h"
#include "app/HeadlessRun.h"
#include "app/Windowed.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiLayout.h"
#include "platform/window/GameWindow.h"
#include "state/DataGame.h"

#include <emscripten.h>
#include <cstdlib>

#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr double SyncEveryMs = 2000;

std::unique_ptr<WindowedGame> game;
double lastSync = 0;
uint64_t syncedCommits = 0;
std::string placeText;

void syncSaves() {
    EM_ASM({
        if (Module.syncSaves) Module.syncSaves();
    });
}

void frame() {
    if (!game) return;
    if (game->step() == WindowedGame::Turn::Ended) {
        const int status = game->finish();
        game.reset();
        emscripten_cancel_main_loop();
        syncSaves();
        EM_ASM(
            {
                if (Module.gameEnded) Module.gameEnded($0);
            },
            status);
        return;
    }
    // The storage is written after the store's commits, at most every SyncEveryMs.
    const double now = emscripten_get_now();
    const uint64_t commits = game->session().store().commitCount();
    if (commits != syncedCommits && now - lastSync >= SyncEveryMs) {
        lastSync = now;
        syncedCommits = commits;
        syncSaves();
    }
}

}  // namespace

// What the page and its tests read of the running game.
extern "C" {

EMSCRIPTEN_KEEPALIVE double vilarejo_frames_drawn() { return game ? double(game->framesDrawn()) : -1; }

EMSCRIPTEN_KEEPALIVE double vilarejo_frames_run() { return game ? double(game->session().framesRun()) : -1; }

EMSCRIPTEN_KEEPALIVE double vilarejo_money() { return DataGame::Result; }

EMSCRIPTEN_KEEPALIVE const char* vilarejo_scene() {
    placeText = game ? game->session().engine().sceneName() : "";
    return placeText.c_str();
}

// The world position of the scene object at `path` as "x y z"; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* vilarejo_position(const char* path) {
    placeText.clear();
    if (!game) return placeText.c_str();
    if (const SceneObject* o = game->session().engine().findByPath(path)) {
        const Vec3 p = o->position();
        placeText = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
    }
    return placeText.c_str();
}

// The centre of the shown button, slider or field whose text is `text`, in the window's units
// (CSS pixels), as "x y"; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* vilarejo_place_of(const char* text) {
    placeText.clear();
    if (!game) return placeText.c_str();
    int w = 0, h = 0;
    game->window().windowSize(w, h);
    const float scale = UiLayout::scale(h);
    for (const UiItem& item : UiLayout::compute(game->session().engine(), UiLayout::screen(w, h))) {
        if (!item.shown || !item.interactive() || UiLayout::textOf(item) != text) continue;
        const UiRect r = item.tapRect();
        placeText = std::to_string((r.x + r.w / 2) * scale) + " " + std::to_string((r.y + r.h / 2) * scale);
        break;
    }
    return placeText.c_str();
}
}

int main() {
    // index.html?tour plays the headless tour instead (the same as `vilarejo` without a
    // display), for checking that the browser's simulation matches the desktop's.
    if (EM_ASM_INT({ return new URLSearchParams(location.search).has('tour') ? 1 : 0; })) {
        // &trace=N and &detail=M set VILAREJO_TRACE and VILAREJO_TRACE_DETAIL (the frame traces
        // that compare the two builds' runs, see GameSession.cpp).
        const int trace = EM_ASM_INT({
            var q = new URLSearchParams(location.search);
            return q.has('trace') ? (Number(q.get('trace')) | 0) : -1;
        });
        const int detail = EM_ASM_INT({
            var q = new URLSearchParams(location.search);
            return q.has('detail') ? (Number(q.get('detail')) | 0) : -1;
        });
        if (trace >= 0) setenv("VILAREJO_TRACE", std::to_string(trace).c_str(), 1);
        if (detail >= 0) setenv("VILAREJO_TRACE_DETAIL", std::to_string(detail).c_str(), 1);
        const int status = runTour(std::cout, std::cerr);
        std::cout.flush();
        EM_ASM(
            {
                if (Module.tourDone) Module.tourDone($0);
            },
            status);
        return status;
    }
    RunOptions options;  // from the menu, on the save under XDG_DATA_HOME (the page's storage)
    int status = 0;
    std::string noWindow;
    game = WindowedGame::open(options, std::cout, std::cerr, WindowedOptions{}, status, noWindow);
    if (!game) {
        const std::string why = noWindow.empty() ? "the game could not start (" + std::to_string(status) + ")" : noWindow;
        std::cerr << why << "\n";
        EM_ASM(
            {
                if (Module.gameFailed) Module.gameFailed(UTF8ToString($0));
            },
            why.c_str());
        return 1;
    }
    lastSync = emscripten_get_now();
    // The browser calls frame() at its display's refresh; main returns, the game lives on.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
#endif
