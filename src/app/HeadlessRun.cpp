// The headless runner.
#include "app/HeadlessRun.h"

#include "app/GameComponents.h"
#include "app/CrashReport.h"
#include "app/GameSession.h"
#include "app/PlayRecorder.h"
#include "app/MoneyLedger.h"
#include "app/ScenarioScript.h"
#include "app/Version.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/NumberFormat.h"
#include "platform/render/MeshLibrary.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SavePath.h"
#include "platform/services/Catalogue.h"
#include "state/DataGame.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <sstream>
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

std::string milliseconds(double ms) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(3) << ms << " ms";
    return s.str();
}

void printFrameTimes(std::ostream& out, const FrameTimes& t) {
    out << "simulation time per frame: mean " << milliseconds(t.mean()) << ", p99 " << milliseconds(t.percentile(99)) << ", worst "
        << milliseconds(t.worst()) << "\n";
}

// One line per source, in the order each first changed the money, then the job rounds.
void printMoneyBySource(std::ostream& out, const MoneyLedger& ledger) {
    size_t width = std::string_view("total").size();
    for (const MoneyLedger::Source& s : ledger.sources()) width = std::max(width, s.name.size());
    // Amounts run to twelve characters (1.234568E+07); two spaces always part the columns.
    const auto row = [&](const std::string& name, const std::string& earned, const std::string& spent) {
        out << "  " << std::left << std::setw(int(width)) << name << std::right << std::setw(14) << earned << std::setw(14) << spent
            << "\n";
    };
    out << "money by source:\n";
    row("", "earned", "spent");
    double earned = 0, spent = 0;
    for (const MoneyLedger::Source& s : ledger.sources()) {
        row(s.name, formatFloat(float(s.earned)), formatFloat(float(s.spent)));
        earned += s.earned;
        spent += s.spent;
    }
    row("total", formatFloat(float(earned)), formatFloat(float(spent)));
    out << "jobs done: " << ledger.jobsDone();
    std::string rounds;
    for (const MoneyLedger::Source& s : ledger.sources())
        if (s.rounds) rounds += (rounds.empty() ? "" : ", ") + s.name + " " + std::to_string(s.rounds);
    if (!rounds.empty()) out << " (" << rounds << ")";
    out << "\n";
}

// The mix's levels: how much of it reached full scale, its loudest sample and its RMS.
void printSound(std::ostream& out, const MixMeter& m) {
    out << "sound: " << m.samples << " samples, " << m.atFullScale << " at full scale (" << std::fixed << std::setprecision(2)
        << 100 * m.shareAtFullScale() << " %), peak " << std::setprecision(3) << m.peak << ", RMS " << m.rms() << "\n";
    out.unsetf(std::ios::floatfield);
}

// The tour's own temporary save and everything beside it.
void removeTourSave(const fs::path& p) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal", "-lock"}) fs::remove(fs::path(p.string() + suffix), ec);
}

}  // namespace

// Everything a run holds from its start to its summary.
struct RunInProgress::State {
    State(const RunOptions& o, std::ostream& out, std::ostream& err) : options(o), out(out), err(err) {}
    RunOptions options;
    std::ostream& out;
    std::ostream& err;
    ErrorCounter counter;
    std::unique_ptr<GameSession> session;
    AudioMixer* mixer = nullptr;
    std::optional<MoneyLedger> ledger;
    std::vector<std::string> failures;
    std::unique_ptr<PlayRecorder> recorder;
    int status = 0;
    bool loaded = false;
    bool playable = false;
    bool finished = false;
};

RunInProgress::RunInProgress(std::unique_ptr<State> state) : state_(std::move(state)) {}

RunInProgress::~RunInProgress() {
    if (state_ && !state_->finished) finish(0);
}

GameSession& RunInProgress::session() { return *state_->session; }

bool RunInProgress::loaded() const { return state_->loaded; }

bool RunInProgress::playable() const { return state_->playable; }

std::unique_ptr<RunInProgress> RunInProgress::start(const RunOptions& o, std::ostream& out, std::ostream& err, int& status) {
    status = 0;
    if (!o.headless && !o.play) {
        err << "Without a window to play in, run with --headless.\n";
        status = 2;
        return nullptr;
    }
    setDecimalSeparator(decimalSeparatorFromEnvironment());
    // The game's settings and actions register with the kinds, so before the settings are read;
    // subsystems add their script commands as they register, so before the script is read.
    registerAllComponents();
    std::vector<std::string> problems;
    Settings::global().load(Settings::defaultPath(), problems);
    for (const std::string& p : problems) logWarning(p);
    std::optional<ScenarioScript> script;
    if (!o.script.empty()) {
        std::vector<std::string> errors;
        script = ScenarioScript::readFile(o.script, errors);
        if (!script) {
            for (const std::string& e : errors) err << e << "\n";
            status = 2;
            return nullptr;
        }
    }
    if (o.scene.empty() && !script) {
        err << "Give a --scene to start in, or a --script that loads one.\n";
        status = 2;
        return nullptr;
    }

    const fs::path root = GameSession::dataRoot(o.data.empty() ? std::nullopt : std::optional<fs::path>(o.data));
    SoundLibrary::global().setFolder(root / "assets" / "sounds");
    // Models and textures from the same data folder, for a window's or a screenshot's drawing.
    MeshLibrary::global().setDataRoot(root);
    // The shown texts in the player's language: the settings' choice, else the system's.
    Catalogue::global().clear();
    if (std::string error; !Catalogue::global().load(root / "assets" / "lang" / "en.po", error))
        logWarning("The English texts are not available: " + error);
    Catalogue::global().setLanguage(Catalogue::chosen());
    SessionOptions so;
    so.sceneFolders = GameSession::defaultSceneFolders(root);
    std::string startScene = o.scene;
    // A scene given as a file: its folder comes first, and it loads by its name.
    if (startScene.find('/') != std::string::npos || fs::path(startScene).extension() == ".json") {
        const fs::path p(startScene);
        if (!fs::is_regular_file(p)) {
            err << startScene << ": no such scene file\n";
            status = 2;
            return nullptr;
        }
        so.sceneFolders.insert(so.sceneFolders.begin(), p.parent_path().empty() ? fs::path(".") : p.parent_path());
        startScene = p.stem().string();
    }
    so.savePath = o.save.empty() ? defaultSavePath() : fs::path(o.save);
    if (const auto problem = savePathProblem(*so.savePath)) {
        err << "--save " << so.savePath->string() << ": " << *problem << "; give a save file such as progress.sqlite\n";
        status = 2;
        return nullptr;
    }
    so.freshSave = o.freshSave;
    so.fps = o.fps;
    so.seed = o.seed;

    // The log file lives beside the save: progress.sqlite logs to progress.log.
    const fs::path logPath = logPathOf(*so.savePath);
    {
        std::error_code ec;
        if (!logPath.parent_path().empty()) fs::create_directories(logPath.parent_path(), ec);
    }
    const bool logFile = attachLogFile(logPath.string());
    // Every run's log starts with the build it came from, then where its data lies.
    logInfo(versionLine());
    logInfo("data: " + root.string());
    if (!logFile) logWarning("The log file " + logPath.string() + " cannot be written; the log goes to standard error only");

    // Held on the heap: the log observer and the session's hooks point into it until the end.
    auto state = std::make_unique<State>(o, out, err);
    setLogObserver(&ErrorCounter::observe, &state->counter);
    std::vector<std::string> messages;
    state->session = GameSession::open(so, messages);
    // A save that could not be read was kept aside: the player must see that, not just the log.
    for (const std::string& m : messages) {
        logWarning(m);
        err << m << "\n";
    }
    if (!state->session) {
        setLogObserver(nullptr, nullptr);
        detachLogFile();
        err << "The progress store could not be opened.\n";
        status = 2;
        return nullptr;
    }
    GameSession& session = *state->session;
    // The last run's crash is told once, then this run's crashes are reported.
    for (const fs::path& report : takeNewCrashReports(*so.savePath)) {
        logWarning("The game crashed last time; a crash report was written in " + report.string());
        err << "The game crashed last time; a crash report was written in " << report.string() << "\n";
    }
    armCrashReports(*so.savePath, Settings::defaultPath(), logPath);

    // No desktop in a headless run: links are logged and kept for scripts, no browser starts.
    if (!o.play) Application::of(session.engine()).setLauncher(Application::recordOnly());

    // The master volume the player chose holds from the first scene on, menu included.
    audio::setListenerVolume(session.engine(), settingNumber(setting::SoundVolume, 0, 1, 1));
    state->mixer = AudioMixer::of(session.engine());
    if (o.soundSummary && state->mixer && state->mixer->device().silent())
        state->mixer->useDevice(std::make_unique<ListeningAudioDevice>(AudioMixer::DefaultSampleRate));

    // Every change of the money from here on is put down to the code that made it.
    if (o.moneySummary) {
        state->ledger.emplace(DataGame::Result);
        session.engine().setCodeObserver(&*state->ledger);
    }
    if (!startScene.empty() && !session.loadScene(startScene)) {
        err << "Scene " << startScene << " could not be loaded.\n";
        state->status = 1;
    } else {
        // The input played from here on, kept for a crash report's replay (and for --record).
        state->recorder = std::make_unique<PlayRecorder>(session);
        session.setBeforeFrame([r = state->recorder.get()] { r->beforeFrame(); });
        if (script) state->failures = script->run(session);
        state->loaded = true;
        state->playable = state->failures.empty();
    }
    return std::unique_ptr<RunInProgress>(new RunInProgress(std::move(state)));
}

int RunInProgress::finish(int played) {
    State& st = *state_;
    if (st.finished) return st.status;
    st.finished = true;
    std::ostream& out = st.out;
    std::ostream& err = st.err;
    GameSession& session = *st.session;
    if (st.status == 0) st.status = played;
    if (st.status == 0 && st.options.atEnd && !st.options.atEnd(session, err)) st.status = 1;
    if (st.ledger) {
        st.ledger->settle();
        session.engine().setCodeObserver(nullptr);
    }
    // The run's last changes are written now, so that the summary says whether they were kept.
    session.store().flush();
    const ProgressStore::SaveStatus saving = session.store().saveStatus();

    for (const std::string& f : st.failures) err << f << "\n";
    const uint64_t frames = session.framesRun();
    out << "frames run: " << frames << "\n";
    out << "money: " << formatFloat(DataGame::Result) << (saving.failing ? " (not saved)" : "") << "\n";
    if (saving.failing) {
        out << "progress NOT SAVED: the last " << saving.failedAttempts << " attempts to save failed (" << saving.reason
            << "); the save keeps only what was saved before\n";
        err << "The progress of this run could not be saved: " << saving.reason << "\n";
    }
    out << "script failures: " << st.failures.size() << "\n";
    out << "errors logged: " << st.counter.errors << "\n";
    if (frames) printFrameTimes(out, session.frameTimes());
    // Only a run that moved the money lists where it went, so short runs keep short summaries.
    if (st.ledger && st.ledger->moneyChanged()) printMoneyBySource(out, *st.ledger);
    if (st.options.soundSummary && st.mixer) printSound(out, st.mixer->meter());
    if (session.quitRequested()) out << "the app quit at frame " << frames << "\n";
    session.setBeforeFrame({});
    st.recorder.reset();
    st.session.reset();
    disarmCrashReports();
    setLogObserver(nullptr, nullptr);
    detachLogFile();
    if (!st.failures.empty()) st.status = 1;
    if (saving.failing) st.status = 3;
    return st.status;
}

int runHeadless(const RunOptions& o, std::ostream& out, std::ostream& err) {
    int status = 0;
    std::unique_ptr<RunInProgress> run = RunInProgress::start(o, out, err, status);
    if (!run) return status;
    int played = 0;
    if (run->playable() && o.play)
        played = o.play(run->session(), err);
    else if (run->loaded())
        run->session().runFrames(o.frames.value_or(o.script.empty() ? FramesWithoutScript : 0));
    return run->finish(played);
}

int runTour(std::ostream& out, std::ostream& err) {
    const fs::path root = GameSession::dataRoot();
    const fs::path script = root / "scenes" / "tour.vsc";
    if (!fs::is_regular_file(script)) {
        err << "The tour script " << script.string() << " is missing.\n";
        return 2;
    }
    // The tour plays on a save of its own so that it never touches the player's progress.
    const fs::path save = fs::temp_directory_path() / ("vilarejo-tour-" + std::to_string(::getpid()) + ".sqlite");
    out << "Tour save: " << save.string() << " (removed afterwards)\n";
    RunOptions o;
    o.headless = true;
    o.script = script.string();
    o.save = save.string();
    o.freshSave = true;
    o.moneySummary = true;
    o.soundSummary = true;
    const int status = runHeadless(o, out, err);
    removeTourSave(save);
    return status;
}
