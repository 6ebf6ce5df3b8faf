// Command-line parsing (CLI11) and the subcommands.
#include "app/Cli.h"

#include "app/GameComponents.h"
#include "app/HeadlessRun.h"
#include "app/NavigationCommands.h"
#include "app/ScreenshotRun.h"
#include "app/Version.h"
#include "app/Windowed.h"
#include "platform/sceneio/SceneAssets.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/store/SavePath.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/StoreTool.h"
#include "platform/ui/UiLayout.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

namespace {

// The interface's layout problems of a valid scene as its objects stand in the file (hidden
// panels laid out as if shown), on the reference screen.
std::vector<std::string> layoutWarnings(LoadedScene scene, const std::string& file) {
    // The store lives in memory, so a check leaves the player's save alone. It is declared before
    // the engine, which is built on a reference to it, and so is destroyed after it.
    const auto store = ProgressStore::inMemory();
    Engine engine(*store);
    // The builder and the build step it returns each hold a share, so the scene stays alive as
    // long as either callback does.
    auto shared = std::make_shared<LoadedScene>(std::move(scene));
    // The requested name is ignored: whatever is asked for, this builder answers with the one
    // scene being checked.
    engine.setSceneBuilder([shared](const std::string&) -> std::optional<PreparedScene> {
        return PreparedScene{shared->buildIndex(), [shared](Engine& e) { shared->build(e); }};
    });
    std::vector<std::string> out;
    // A scene that does not load gives an empty list, so the caller prints no layout warning for
    // it.
    if (!engine.loadSceneNow(shared->name())) return out;
    const UiRect screen = UiLayout::screen(int(UiLayout::ReferenceWidth), int(UiLayout::ReferenceHeight));
    for (const std::string& p : UiLayout::problems(UiLayout::compute(engine, screen, true), screen)) out.push_back(file + ": " + p);
    return out;
}

// Goes through every file even after a failure, so one run shows the problems of them all. Errors
// and warnings go to stderr, the ok lines to stdout; warnings alone leave a file ok.
int checkScenes(const std::vector<std::string>& files) {
    registerAllComponents();
    int bad = 0;
    for (const std::string& f : files) {
        std::vector<std::string> errors;
        auto scene = SceneLoader::readFile(f, errors);
        if (!scene) {
            ++bad;
            for (const std::string& e : errors) std::cerr << e << "\n";
            continue;
        }
        for (const std::string& w : scene->warnings()) std::cerr << "warning: " << w << "\n";
        // The scene is moved away here, so its own warnings have to be read before this line; the
        // asset check below works from the file's path instead.
        for (const std::string& w : layoutWarnings(std::move(*scene), f)) std::cerr << "warning: " << w << "\n";
        // A scene is refused when a mesh or texture it names does not load.
        const std::vector<std::string> missing = sceneAssetProblems(f);
        for (const std::string& e : missing) std::cerr << e << "\n";
        // A file counts once, however many assets it lacks.
        if (!missing.empty()) {
            ++bad;
            continue;
        }
        std::cout << f << ": ok\n";
    }
    // The exit status says only whether some file was bad: three bad files still give 1.
    return bad ? 1 : 0;
}

}  // namespace

// Binds each option to a local variable, lets the parse fill them, then hands over to the first
// command that was given. The variables must outlive the parse, since CLI11 writes through
// references to them.
int runVilarejo(int argc, char** argv) {
    CLI::App app{"Vilarejo: drive, work and live in a small Brazilian town."};
    // Zero subcommands is allowed, so that the bare command reaches the windowed game at the end.
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", versionLine(), "Print the version and the commit it was built from");

    RunOptions run;
    CLI::App* runCmd = app.add_subcommand("run", "Run the game");
    runCmd->add_flag("--headless", run.headless, "No window: a fixed frame time and a silent audio device");
    runCmd->add_option("--scene", run.scene, "Scene to start in: a name from scenes/, or a path to a scene file");
    runCmd->add_option("--script", run.script, "Scenario script to play")->check(CLI::ExistingFile);
    runCmd->add_option("--frames", run.frames, "Frames to run (after the script, if any)")->check(CLI::NonNegativeNumber);
    // Checked during the parse, so `--fps 0` ends there with an error and no run starts.
    runCmd->add_option("--fps", run.fps, "Frames per second of the fixed frame time")->check(CLI::Range(1.0f, 1000.0f));
    runCmd->add_option("--seed", run.seed, "Seed of the random source");
    runCmd->add_option("--save", run.save, "Save file (default: $XDG_DATA_HOME/vilarejo/progress.sqlite)");
    runCmd->add_flag("--fresh-save", run.freshSave, "Start from an empty save: an existing file at --save is removed first");
    runCmd->add_flag("--money-summary", run.moneySummary, "End the summary with where the money went, source by source");
    runCmd->add_flag("--sound-summary", run.soundSummary, "Mix the sound as a device would and end the summary with its levels");
    runCmd->add_option("--data", run.data, "Folder holding scenes/ and assets/");
    runCmd->add_option("--record", run.record, "Windowed play: write the inputs and taps as a scenario script to this file");
    // Separate options for play without a subcommand: `vilarejo --record a` fills play.record,
    // while `vilarejo run --record a` fills run.record. Everything else in here keeps its default.
    RunOptions play;
    app.add_option("--record", play.record, "Play in a window and write the inputs and taps as a scenario script to this file");
    std::string screenshot, pictureSize = "1280x720";
    runCmd->add_option("--screenshot", screenshot, "Run headless, then write the last frame as this PNG file");
    runCmd->add_option("--size", pictureSize, "The screenshot's WIDTHxHEIGHT in pixels")->capture_default_str();
    // The positional form writes to the same field as `--scene`.
    runCmd->add_option("scene", run.scene, "The scene, as --scene");

    std::vector<std::string> checkFiles;
    CLI::App* checkCmd = app.add_subcommand("check", "Validate scene files");
    checkCmd->add_option("scenes", checkFiles, "Scene files")->required()->check(CLI::ExistingFile);

    CLI::App* storeCmd = app.add_subcommand("store", "Read and repair a save");
    storeCmd->require_subcommand(1);
    // Starts as the default path and is shared by the three store commands; `--save` overwrites
    // it.
    std::string savePath = defaultSavePath().string();
    // Sharing these between `get` and `set` is harmless, as `store` accepts exactly one subcommand
    // per call.
    std::string key, type, value;
    CLI::App* dump = storeCmd->add_subcommand("dump", "Print every key as `key type value`, sorted by key");
    dump->add_option("--save", savePath, "Save file");
    CLI::App* get = storeCmd->add_subcommand("get", "Print the value of one key");
    get->add_option("--save", savePath, "Save file");
    get->add_option("key", key, "Key")->required();
    CLI::App* set = storeCmd->add_subcommand("set", "Set one key");
    set->add_option("--save", savePath, "Save file");
    set->add_option("key", key, "Key")->required();
    set->add_option("type", type, "int or float")->required()->check(CLI::IsMember({"int", "float"}));
    set->add_option("value", value, "Value")->required();

    // Made before the parse because it is given the app, and asked for its result only after the
    // other commands.
    NavigationCommands navigation(app);
    addNavigationScriptCommands();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for `--help` and `--version`; exit prints the fitting text and returns
        // 0 for those, nonzero for real errors.
        return app.exit(e);
    }

    // Tested before the plain run, so `--screenshot` wins whether or not `--headless` is given.
    // Without it, `--size` has no effect.
    if (*runCmd && !screenshot.empty()) return runScreenshot(run, screenshot, pictureSize, std::cout, std::cerr);
    if (*runCmd) return run.headless ? runHeadless(run, std::cout, std::cerr) : runWindowed(run, std::cout, std::cerr);
    if (*checkCmd) return checkScenes(checkFiles);
    if (*dump) return storeDump(savePath, std::cout, std::cerr);
    if (*get) return storeGet(savePath, key, std::cout, std::cerr);
    if (*set) return storeSet(savePath, key, type, value, std::cout, std::cerr);
    // The test is whether a status is present, so a navigation command that ends with 0 returns
    // here too instead of starting the game.
    if (const auto status = navigation.run(std::cout, std::cerr)) return *status;

    // No subcommand: play in a window, from the menu, on the player's save.
    return runWindowed(play, std::cout, std::cerr);
}
