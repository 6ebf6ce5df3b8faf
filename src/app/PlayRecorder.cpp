// The play recorder and the `hold` command its scripts replay with.
#include "app/PlayRecorder.h"

#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/UiEvents.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace {

// Gives the shortest text that reads back as the same float, whatever the locale, so 0.1f becomes
// "0.1". No terminator is written, hence the string made from the two ends.
std::string floatText(float v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// Keys are plain lower-case names; a held set is written sorted, so the same set reads the same.
std::vector<std::string> sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    // unique drops only neighbouring duplicates, so it depends on the sort before it.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

}  // namespace

// Quotes a word that is empty or holds a blank, a quote, a backslash or a hash. For example, Big
// "Red" Car becomes "Big \"Red\" Car".
std::string scriptWord(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_of(" \t\"\\#") == std::string::npos;
    if (plain) return word;
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Takes down the store and the scene name as they are now, so it must be made once the starting
// scene is loaded and before play changes the store.
PlayRecorder::PlayRecorder(GameSession& session) : session_(session) {
    head_.push_back("# Recorded play: replay with `vilarejo run --headless --script THIS --fresh-save` (and the");
    head_.push_back("# same --fps and --seed as the play).");
    // These lines come before the load line, so that a replayed scene starts up with the stored
    // values in place.
    for (const StoreEntry& e : session.store().entries())
        head_.push_back("store set " + scriptWord(e.key) +
                        (e.type == StoreEntry::Type::Int ? " int " + std::to_string(e.intValue) : " float " + floatText(e.floatValue)));
    head_.push_back("load " + scriptWord(session.engine().sceneName()));
    // The observer is one shared slot and holds this object's address, so a second recorder would
    // take the events from the first.
    UiEvents::observer = [this](UiEvents::Kind kind, SceneObject& o, const std::string& value) {
        // Frames already counted came before this event, so their hold line must be written first.
        flushFrames();
        const std::string path = scriptWord(o.path());
        switch (kind) {
            case UiEvents::Kind::Click:
                lines_.push_back("click " + path);
                break;
            case UiEvents::Kind::Slide:
                lines_.push_back("slide " + path + " " + value);
                break;
            case UiEvents::Kind::Type:
                lines_.push_back("type " + path + " " + scriptWord(value));
                break;
        }
    };
}

// An event after this point would otherwise call into a destroyed recorder.
PlayRecorder::~PlayRecorder() { UiEvents::observer = nullptr; }

// To be called once before each frame, while the input is as that frame will see it. Ten frames
// with w and then five with a and w become "hold w 10" and "hold a w 5".
void PlayRecorder::beforeFrame() {
    const Input& in = session_.engine().input();
    std::vector<std::string> held = sorted(in.held());
    if (!in.queued().empty()) {
        flushFrames();
        for (const std::string& k : in.queued()) lines_.push_back("key " + scriptWord(k));
    }
    // The old run is closed under its old keys before they are replaced; the coming frame is
    // counted below as the first of the new run.
    if (held != runKeys_) {
        flushFrames();
        runKeys_ = std::move(held);
    }
    ++runFrames_;
}

// Closes the current run but keeps its keys, so the same keys can go on in a new line. With no
// frames counted it writes nothing, which avoids lines of "hold 0".
void PlayRecorder::flushFrames() const {
    if (runFrames_ == 0) return;
    std::string line = "hold";
    for (const std::string& k : runKeys_) line += " " + scriptWord(k);
    lines_.push_back(line + " " + std::to_string(runFrames_));
    runFrames_ = 0;
}

// May be called in the middle of play: 30 frames, this call and 20 more frames give "hold 30" and
// "hold 20".
std::string PlayRecorder::script() const {
    flushFrames();
    std::string out;
    for (const std::string& l : head_) out += l + "\n";
    for (const std::string& l : lines_) out += l + "\n";
    return out;
}

bool PlayRecorder::write(const std::filesystem::path& file, std::string& error) const {
    const std::string text = script();
    // Written beside the target and renamed over it, so a failed write leaves an earlier recording
    // as it was.
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings out errors still hidden by the buffer, and it also fails when the file
        // could not be opened.
        if (!out.flush()) {
            error = file.string() + ": the recording cannot be written";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = file.string() + ": the recording cannot be written (" + ec.message() + ")";
        return false;
    }
    return true;
}

void registerRecorderCommands() {
    // The last argument is the number of frames and those before it are keys; with none, as in
    // "hold 12", every key is let go.
    ScenarioScript::addCommand("hold", 1, 64, [](GameSession& s, const std::vector<std::string>& a) -> std::string {
        uint64_t frames = 0;
        const std::string& n = a.back();
        // Checked before the input is touched, so a bad number leaves the held keys unchanged.
        if (!parseWhole(n, frames)) return "\"" + n + "\" is not a number of frames";
        Input& in = s.engine().input();
        const std::vector<std::string> keys(a.begin(), a.end() - 1);
        // Exactly these keys are held: what a keyboard let go of is let go here too.
        for (const std::string& k : std::vector<std::string>(in.held()))
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) in.setHeld(k, false);
        for (const std::string& k : keys) in.setHeld(k, true);
        s.runFrames(frames);
        // Keys do not stay down after the command. A key held across two hold lines is pressed
        // again by the second, with no frame run between.
        for (const std::string& k : keys) in.setHeld(k, false);
        return {};
    });
}
