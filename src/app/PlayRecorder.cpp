// The play recorder and the `hold` command its scripts replay with.
#include "app/PlayRecorder.h"

#include "app/CrashReport.h"
#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "platform/core/Compat.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PauseMenu.h"
#include "platform/ui/UiEvents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// The string is cut at the end pointer that toChars gives back, so no terminator is needed in the
// buffer.
std::string floatText(float v) {
    char text[32];
    const auto end = compat::toChars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// Keys are plain lower-case names; a held set is written sorted, so the same set reads the same.
std::vector<std::string> sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The recorder writing to a file, for the exit handler: a lost display ends the process
// through exit(), and the run of frames under way still reaches the file.
PlayRecorder* writing = nullptr;
// The recorder whose observer is installed in UiEvents. It is kept apart from `writing` because a
// recorder can listen without having a file.
PlayRecorder* listener = nullptr;

// write may take only part of the text, so the loop goes on from `done` until the rest is out. An
// interrupted call is tried again; a result of zero counts as a failure, or the loop could spin
// forever.
bool writeAll(int fd, const std::string& text, std::string& error) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

// The counterpart of splitScriptLine: a word with a space, tab, quote, backslash or # is wrapped
// in quotes, and its quotes and backslashes get a backslash in front. For example, Big "Red"
// becomes "Big \"Red\"", which reads back as one word.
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

// Takes the store and scene as they are at this moment, so it must run before the first recorded
// frame changes them. Lines emitted earlier wait in lines_ and are handed to the crash copy here,
// after the head; from then on emit appends to that copy itself.
void PlayRecorder::makeHead() {
    headMade_ = true;
    head_.push_back("# Recorded play: replay with `vilarejo run --headless --script THIS --fresh-save` (and the");
    head_.push_back("# same --fps and --seed as the play).");
    for (const StoreEntry& e : session_.store().entries())
        head_.push_back("store set " + scriptWord(e.key) +
                        (e.type == StoreEntry::Type::Int ? " int " + std::to_string(e.intValue) : " float " + floatText(e.floatValue)));
    // Kept so that beforeFrame can tell a later scene change from the scene the script loads
    // itself.
    scene_ = session_.engine().sceneName();
    if (!scene_.empty()) head_.push_back("load " + scriptWord(scene_));
    std::string text;
    for (const std::string& l : head_) text += l + "\n";
    for (const std::string& l : lines_) text += l + "\n";
    crashReplay().script.set(text);
}

// Clears the crash copy left by an earlier recorder and starts with a bare "hold", which matches
// the empty runKeys_. The new recorder then takes over as listener, replacing the observer of one
// made before it.
PlayRecorder::PlayRecorder(GameSession& session) : session_(session) {
    CrashReplay& crash = crashReplay();
    crash.script.set({});
    crash.runKeys.set("hold");
    crash.runFrames = 0;
    // A run whose first scene a script loads starts its script at the first frame.
    if (!session.engine().sceneName().empty()) makeHead();
    listener = this;
    // The observer captures `this`, so the destructor has to remove it. The frames counted so far
    // are written before each event, so the replay plays them first and the tap or slide comes at
    // the same point.
    UiEvents::observer = [this](UiEvents::Kind kind, SceneObject& o, const std::string& value) {
        flushFrames();
        const std::string path = scriptWord(o.path());
        switch (kind) {
            case UiEvents::Kind::Click:
                emit("click " + path);
                break;
            case UiEvents::Kind::Slide:
                emit("slide " + path + " " + value);
                break;
            case UiEvents::Kind::Type:
                // Written as a comment line, which the script reader skips, so the replay leaves
                // the field as it is.
                if (const InputField* field = o.getComponent<InputField>(); field && field->secret)
                    emit("# typed into the secret field " + path + " (what was typed is not recorded)");
                else
                    emit("type " + path + " " + scriptWord(value));
                break;
            case UiEvents::Kind::Pause:
                emit("pause " + value);
                break;
        }
    };
}

PlayRecorder* PlayRecorder::listening() { return listener; }

// The observer and the crash copy are cleared only while this recorder is still the listener;
// otherwise they belong to a newer one, which would go deaf. An open file is finished too, but its
// error is dropped, so a caller who wants the reason must call finish first.
PlayRecorder::~PlayRecorder() {
    if (listener == this) {
        listener = nullptr;
        UiEvents::observer = nullptr;
        CrashReplay& crash = crashReplay();
        crash.script.set({});
        crash.runFrames = 0;
    }
    if (fd_ >= 0) {
        std::string error;
        finish(error);
    }
}

// Each line goes to the file, to the crash copy once the head is made, and to lines_. After the
// first failed write the file gets nothing more, so it never has a gap in the middle, while lines_
// stays whole for script().
void PlayRecorder::emit(std::string line) const {
    line += "\n";
    if (fd_ >= 0 && failed_.empty()) {
        std::string why;
        if (!writeAll(fd_, line, why)) failed_ = why;
    }
    if (headMade_) crashReplay().script.append(line);
    // lines_ holds its lines without the newline, since makeHead, open and script add it when they
    // join them.
    line.pop_back();
    lines_.push_back(std::move(line));
}

bool PlayRecorder::open(const std::filesystem::path& file, std::string& error) {
    // Made anew; a link, a FIFO or a device in its place is refused, not followed or waited on.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = file.string() + ": the recording cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    // Checks the file actually opened, not its path, which could name something else by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = file.string() + ": the recording cannot be written (not a regular file)";
        return false;
    }
    if (!headMade_) makeHead();
    // Whatever was recorded before the file was given goes in first, so recording can start before
    // open.
    std::string text;
    for (const std::string& l : head_) text += l + "\n";
    for (const std::string& l : lines_) text += l + "\n";
    std::string why;
    // A failed write here does not make open fail: it is kept in failed_ and reported by finish.
    if (!writeAll(fd, text, why)) failed_ = why;
    fd_ = fd;
    file_ = file;
    // This can register the handler again for a later recording; that does no harm, as atExit does
    // nothing once `writing` is null.
    if (!writing) std::atexit(&PlayRecorder::atExit);
    writing = this;
    return true;
}

void PlayRecorder::atExit() {
    if (writing) {
        std::string error;
        writing->finish(error);
    }
}

// The last run must be flushed before the close, because emit needs fd_. Without an open file it
// only repeats the stored result, so a second call is allowed. The first failure is the one
// reported: an error from close counts only when the writes went well.
bool PlayRecorder::finish(std::string& error) {
    if (fd_ < 0) return failed_.empty() || (error = failed_, false);
    flushFrames();
    if (::close(fd_) != 0 && failed_.empty()) failed_ = std::strerror(errno);
    fd_ = -1;
    // Stops the exit handler from reaching a recorder that is finished and may be gone by then.
    if (writing == this) writing = nullptr;
    if (failed_.empty()) return true;
    error = file_.string() + ": the recording could not be written whole (" + failed_ + ")";
    return false;
}

bool PlayRecorder::write(const std::filesystem::path& file, std::string& error) { return open(file, error) && finish(error); }

// The order here is the order of the replay: a scene note, then the keys pressed, then a change of
// held keys, and last this frame is counted. With w held for 3 frames and e pressed before the
// fourth, the script reads "hold w 3", "key e", and a new run of w begins at 1.
void PlayRecorder::beforeFrame() {
    if (!headMade_) makeHead();
    if (session_.engine().sceneName() != scene_) {
        // Loaded by what was played (a tap on the menu): the replay's own tap loads it again.
        flushFrames();
        scene_ = session_.engine().sceneName();
        emit("# the scene is now " + scene_);
    }
    const Input& in = session_.engine().input();
    // Sorted, so pressing w then a or a then w gives the same set and does not split the run.
    std::vector<std::string> held = sorted(in.held());
    if (!in.queued().empty()) {
        flushFrames();
        for (const std::string& k : in.queued()) emit("key " + scriptWord(k));
    }
    if (held != runKeys_) {
        flushFrames();
        runKeys_ = std::move(held);
        std::string line = "hold";
        for (const std::string& k : runKeys_) line += " " + scriptWord(k);
        crashReplay().runKeys.set(line);
    }
    ++runFrames_;
    crashReplay().runFrames = runFrames_;
}

// Turns the counted run into one line, such as "hold a w 12", and starts counting at zero with the
// same keys. With nothing counted it does nothing, so callers can flush before each event without
// checking.
void PlayRecorder::flushFrames() const {
    if (runFrames_ == 0) return;
    std::string line = "hold";
    for (const std::string& k : runKeys_) line += " " + scriptWord(k);
    line += " " + std::to_string(runFrames_);
    runFrames_ = 0;
    // The handler sees the run either as counted or as written, never as both.
    crashReplay().runFrames = 0;
    emit(std::move(line));
}

std::string PlayRecorder::script() const {
    // Asking for the script before the first frame fixes the head at that moment, so later store
    // changes no longer show in it.
    if (!headMade_) const_cast<PlayRecorder*>(this)->makeHead();
    // Ends the run under way: further frames with the same keys become a second hold line. With a
    // file open, the line goes there as well.
    flushFrames();
    std::string out;
    for (const std::string& l : head_) out += l + "\n";
    for (const std::string& l : lines_) out += l + "\n";
    return out;
}

void registerRecorderCommands() {
    // The last word is the number of frames and those before it are keys, so "hold 10" runs ten
    // frames with nothing held. No check is given, so a bad number is reported when the line runs,
    // not when the script is read.
    ScenarioScript::addCommand("hold", 1, 64, [](GameSession& s, const std::vector<std::string>& a) -> std::string {
        uint64_t frames = 0;
        const std::string& n = a.back();
        if (!parseWhole(n, frames)) return "\"" + n + "\" is not a number of frames";
        Input& in = s.engine().input();
        const std::vector<std::string> keys(a.begin(), a.end() - 1);
        // Exactly these keys are held: what a keyboard let go of is let go here too.
        for (const std::string& k : std::vector<std::string>(in.held()))
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) in.setHeld(k, false);
        for (const std::string& k : keys) in.setHeld(k, true);
        s.runFrames(frames);
        for (const std::string& k : keys) in.setHeld(k, false);
        return {};
    });
    ScenarioScript::addCommand(
        "pause", 1, 1,
        [](GameSession& s, const std::vector<std::string>& a) -> std::string {
            // Looked up at each call, since the scene may have changed since the last one.
            PauseMenu* menu = PauseMenu::in(s.engine());
            if (!menu) return "the scene has no pause menu";
            // The check below lets through only three words, so the last branch can only be
            // hide-controls.
            if (a[0] == "open")
                menu->Open();
            else if (a[0] == "resume")
                menu->Resume();
            else
                menu->HideControls();
            return {};
        },
        [](const std::vector<std::string>& a) -> std::string {
            return a[0] == "open" || a[0] == "resume" || a[0] == "hide-controls" ? ""
                                                                                 : "\"" + a[0] + "\" is not open, resume or hide-controls";
        });
}
