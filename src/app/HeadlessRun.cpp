// The headless runner.
#include "app/HeadlessRun.h"

#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/NumberFormat.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/Settings.h"
#include "platform/store/SavePath.h"
#include "state/DataGame.h"

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t FramesWithoutScript = 600;

struct ErrorCounter {
    uint64_t errors = 0;
    static void observe(LogLevel level, std::string_view, void* self) {
        if (level == LogLevel::Error) ++static_cast<ErrorCounter*>(self)->errors;
    }
};

void removeSave(const fs::path& p) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(p.string() + suffix), ec);
}

}  // namespace

int runHeadless(const RunOptions& o, std::ostream& out, std::ostream& err) {
    if (!o.headless) {
        err << "The windowed game is not built yet; run with --headless.\n";
        return 2;
    }
    setDecimalSeparator(decimalSeparatorFromEnvironment());
    // Subsystems add script commands as they register, so before any script is read.
    registerAllComponents();
    std::vector<std::string> problems;
    Settings::global().load(Settings::defaultPath(), problems);
    for (const std::string& p : problems) logWarning(p);

    // Subsystems add their script commands as they register, so before the script is read.
    registerAllComponents();
    std::optional<ScenarioScript> script;
    if (!o.script.empty()) {
        std::vector<std::string> errors;
        script = ScenarioScript::readFile(o.script, errors);
        if (!script) {
            for (const std::string& e : errors) err << e << "\n";
            return 2;
        }
    }
    if (o.scene.empty() && !script) {
        err << "Give a --scene to start in, or a --script that loads one.\n";
        return 2;
    }

    const fs::path root = GameSession::dataRoot(o.data.empty() ? std::nullopt : std::optional<fs::path>(o.data));
    SoundLibrary::global().setFolder(root / "assets" / "sounds");
    SessionOptions so;
    so.sceneFolders = GameSession::defaultSceneFolders(root);
    std::string startScene = o.scene;
    // A scene given as a file: its folder comes first, and it loads by its name.
    if (startScene.find('/') != std::string::npos || fs::path(startScene).extension() == ".json") {
        const fs::path p(startScene);
        if (!fs::is_regular_file(p)) {
            err << startScene << ": no such scene file\n";
            return 2;
        }
        so.sceneFolders.insert(so.sceneFolders.begin(), p.parent_path().empty() ? fs::path(".") : p.parent_path());
        startScene = p.stem().string();
    }
    so.savePath = o.save.empty() ? defaultSavePath() : fs::path(o.save);
    if (o.freshSave) removeSave(*so.savePath);
    so.fps = o.fps;
    so.seed = o.seed;

    // The log file lives beside the save: progress.sqlite logs to progress.log.
    const fs::path logPath = fs::path(*so.savePath).replace_extension(".log");
    {
        std::error_code ec;
        if (!logPath.parent_path().empty()) fs::create_directories(logPath.parent_path(), ec);
    }
    if (!attachLogFile(logPath.string()))
        logWarning("The log file " + logPath.string() + " cannot be written; the log goes to standard error only");

    ErrorCounter counter;
    setLogObserver(&ErrorCounter::observe, &counter);
    std::vector<std::string> messages;
    std::unique_ptr<GameSession> session = GameSession::open(so, messages);
    // A save that could not be read was kept aside: the player must see that, not just the log.
    for (const std::string& m : messages) {
        logWarning(m);
        err << m << "\n";
    }
    if (!session) {
        setLogObserver(nullptr, nullptr);
        detachLogFile();
        err << "The progress store could not be opened.\n";
        return 2;
    }

    // No desktop in a headless run: links are logged and kept for scripts, no browser starts.
    Application::of(session->engine()).setLauncher(Application::recordOnly());

    int status = 0;
    std::vector<std::string> failures;
    const auto started = std::chrono::steady_clock::now();
    if (!startScene.empty() && !session->loadScene(startScene)) {
        err << "Scene " << startScene << " could not be loaded.\n";
        status = 1;
    } else {
        if (script) failures = script->run(*session);
        session->runFrames(o.frames.value_or(script ? 0 : FramesWithoutScript));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    for (const std::string& f : failures) err << f << "\n";
    const uint64_t frames = session->framesRun();
    out << "frames run: " << frames << "\n";
    out << "money: " << formatFloat(DataGame::Result) << "\n";
    out << "script failures: " << failures.size() << "\n";
    out << "errors logged: " << counter.errors << "\n";
    if (frames) out << "simulation time per frame: " << (seconds * 1e3 / double(frames)) << " ms\n";
    if (session->quitRequested()) out << "the app quit at frame " << frames << "\n";
    session.reset();
    setLogObserver(nullptr, nullptr);
    detachLogFile();
    if (!failures.empty()) status = 1;
    return status;
}

int runDemo(std::ostream& out, std::ostream& err) {
    const fs::path root = GameSession::dataRoot();
    const fs::path script = root / "scenes" / "demo.vsc";
    if (!fs::is_regular_file(script)) {
        err << "The demo script " << script.string() << " is missing.\n";
        return 2;
    }
    // The demo plays on a save of its own so that it never touches the player's progress.
    const fs::path save = fs::temp_directory_path() / ("vilarejo-demo-" + std::to_string(::getpid()) + ".sqlite");
    out << "Demo save: " << save.string() << " (removed afterwards)\n";
    RunOptions o;
    o.headless = true;
    o.script = script.string();
    o.save = save.string();
    o.freshSave = true;
    const int status = runHeadless(o, out, err);
    removeSave(save);
    return status;
}
