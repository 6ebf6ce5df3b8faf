// The scenario script language and its commands.
#include "app/ScenarioScript.h"

#include "app/GameSession.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/TextLabel.h"
#include "state/DataGame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

struct CommandEntry {
    size_t minArgs, maxArgs;
    ScenarioScript::Handler handler;
};

std::optional<float> parseFloat(const std::string& s) {
    float v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> parseInt(const std::string& s) {
    long long v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

constexpr float PositionTolerance = 1e-3f;

std::string quote(const std::string& s) { return "\"" + s + "\""; }

SceneObject* findObject(GameSession& s, const std::string& path, std::string& failure) {
    SceneObject* o = s.engine().findByPath(path);
    if (!o) failure = "no object at " + path;
    return o;
}

// Frames to cover `seconds` at the session's frame time (at least one for any positive time).
uint64_t framesFor(GameSession& s, float seconds) {
    if (seconds <= 0) return 0;
    return uint64_t(std::ceil(double(seconds) / double(s.frameTime()) - 1e-6));
}

// Numbers the game computed (a suspension length, a slider's value) match the script's to
// within a millionth, so 0.3 + 0.2 reads as 0.5.
bool nearlyEqual(float seen, float expected) { return std::fabs(seen - expected) <= 1e-6f * std::max(1.0f, std::fabs(expected)); }

// The expectations on the physics, render and slider models: slider, suspension, kinematic, material.
std::optional<std::string> expectModel(GameSession& s, const std::vector<std::string>& a) {
    const std::string& what = a[0];
    if (what != "slider" && what != "suspension" && what != "kinematic" && what != "material") return std::nullopt;
    if (a.size() != (what == "material" ? 4u : 3u)) return std::string("write: expect ") + what + " PATH " + (what == "material" ? "PROPERTY " : "") + "VALUE";
    std::string f;
    SceneObject* o = findObject(s, a[1], f);
    if (!o) return f;
    const auto number = [&](float seen, const std::string& text, const std::string& of) -> std::string {
        const auto v = parseFloat(text);
        if (!v) return quote(text) + " is not a number";
        if (!nearlyEqual(seen, *v)) return of + " of " + a[1] + " is " + formatFloat(seen) + ", expected " + text;
        return {};
    };
    if (what == "slider") {
        Slider* sl = o->getComponent<Slider>();
        if (!sl) return a[1] + " has no Slider";
        return number(sl->value(), a[2], "the value");
    }
    if (what == "suspension") {
        WheelCollider* w = o->getComponent<WheelCollider>();
        if (!w) return a[1] + " has no WheelCollider";
        return number(w->suspensionDistance, a[2], "the suspension length");
    }
    if (what == "kinematic") {
        Rigidbody* b = o->getComponent<Rigidbody>();
        if (!b) return a[1] + " has no Rigidbody";
        if (a[2] != "true" && a[2] != "false") return std::string("write true or false");
        if (b->isKinematic != (a[2] == "true")) return a[1] + (b->isKinematic ? " is kinematic" : " is not kinematic");
        return std::string();
    }
    MeshRenderer* r = o->getComponent<MeshRenderer>();
    if (!r || !r->sharedMaterial()) return a[1] + " has no MeshRenderer with a material";
    const Material& m = *r->sharedMaterial();
    const std::string& property = a[2];
    if (property == "shader" || property == "mainTexture") {
        const std::string seen = property == "shader" ? m.shader() : m.mainTexture() ? m.mainTexture()->name() : "";
        if (seen != a[3]) return "the " + property + " of " + a[1] + " is " + quote(seen) + ", expected " + quote(a[3]);
        return std::string();
    }
    return number(m.getFloat(property), a[3], property);
}

std::string textOf(SceneObject& o, bool& found) {
    found = true;
    if (auto* t = o.getComponent<TextLabel>()) return t->text;
    if (auto* t = o.getComponent<InputField>()) return t->text;
    if (auto* t = o.getComponent<Text3D>()) return t->text;
    if (auto* t = o.getComponent<Button>()) return t->label;
    found = false;
    return {};
}

// Local rotations compare within 0.05 degrees.
constexpr float RotationTolerance = 0.05f;

// expect rotation PATH X Y Z: the object's local rotation given as Euler degrees (compared as
// rotations, so 360 and 0 agree). Nothing when the expectation is another.
std::optional<std::string> expectRotation(GameSession& s, const std::vector<std::string>& a) {
    if (a[0] != "rotation" || a.size() != 5) return std::nullopt;
    std::string f;
    SceneObject* o = findObject(s, a[1], f);
    if (!o) return f;
    const auto x = parseFloat(a[2]), y = parseFloat(a[3]), z = parseFloat(a[4]);
    if (!x || !y || !z) return "write three numbers";
    const Vec3 want{*x, *y, *z};
    const auto shown = [](const Vec3& v) { return formatFloat(v.x) + " " + formatFloat(v.y) + " " + formatFloat(v.z); };
    if (math::angle(o->localRotation(), math::euler(want)) > RotationTolerance)
        return "local rotation of " + a[1] + " is " + shown(o->localEulerAngles()) + ", expected " + shown(want);
    return std::string();
}

std::map<std::string, CommandEntry>& commandTable() {
    static std::map<std::string, CommandEntry> table = [] {
        std::map<std::string, CommandEntry> t;
        t["click"] = {1, 1, [](GameSession& s, const auto& a) -> std::string {
                          std::string f;
                          SceneObject* o = findObject(s, a[0], f);
                          if (!o) return f;
                          Button* b = o->getComponent<Button>();
                          if (!b) return a[0] + " has no Button";
                          if (!o->activeInHierarchy()) return a[0] + " is hidden and cannot be clicked";
                          b->click();  // a switched-off button is visible: the tap does nothing
                          return {};
                      }};
        t["type"] = {2, 2, [](GameSession& s, const auto& a) -> std::string {
                         std::string f;
                         SceneObject* o = findObject(s, a[0], f);
                         if (!o) return f;
                         InputField* in = o->getComponent<InputField>();
                         if (!in) return a[0] + " has no InputField";
                         if (!in->type(a[1])) return a[0] + " is hidden or switched off and cannot be typed into";
                         return {};
                     }};
        t["slide"] = {2, 2, [](GameSession& s, const auto& a) -> std::string {
                          std::string f;
                          SceneObject* o = findObject(s, a[0], f);
                          if (!o) return f;
                          Slider* sl = o->getComponent<Slider>();
                          if (!sl) return a[0] + " has no Slider";
                          const auto v = parseFloat(a[1]);
                          if (!v) return quote(a[1]) + " is not a number";
                          if (!sl->slide(*v)) return a[0] + " is hidden or switched off and cannot be moved";
                          return {};
                      }};
        t["key"] = {1, 1, [](GameSession& s, const auto& a) -> std::string {
                        s.engine().input().pressKey(a[0]);
                        return {};
                    }};
        t["move"] = {4, 4, [](GameSession& s, const auto& a) -> std::string {
                         std::string f;
                         SceneObject* o = findObject(s, a[0], f);
                         if (!o) return f;
                         const auto x = parseFloat(a[1]), y = parseFloat(a[2]), z = parseFloat(a[3]);
                         if (!x || !y || !z) return "the position must be three numbers";
                         o->setPosition({*x, *y, *z});
                         return {};
                     }};
        // Shows or hides an object as an interaction zone or a menu would (its own active flag).
        t["activate"] = {2, 2, [](GameSession& s, const auto& a) -> std::string {
                             std::string f;
                             SceneObject* o = findObject(s, a[0], f);
                             if (!o) return f;
                             if (a[1] != "true" && a[1] != "false") return "write true or false";
                             o->setActive(a[1] == "true");
                             return {};
                         }};
        t["wait"] = {1, 1, [](GameSession& s, const auto& a) -> std::string {
                         const auto v = parseFloat(a[0]);
                         if (!v || *v < 0) return quote(a[0]) + " is not a number of seconds";
                         s.runFrames(framesFor(s, *v));
                         return {};
                     }};
        t["frames"] = {1, 1, [](GameSession& s, const auto& a) -> std::string {
                           const auto v = parseInt(a[0]);
                           if (!v || *v < 0) return quote(a[0]) + " is not a number of frames";
                           s.runFrames(uint64_t(*v));
                           return {};
                       }};
        t["load"] = {1, 1, [](GameSession& s, const auto& a) -> std::string {
                         if (!s.loadScene(a[0])) return "scene " + a[0] + " could not be loaded (see the log)";
                         return {};
                     }};
        t["store"] = {4, 4, [](GameSession& s, const auto& a) -> std::string {
                          // store set KEY int|float VALUE
                          if (a[0] != "set") return "write: store set KEY int|float VALUE";
                          if (a[2] == "int") {
                              const auto v = parseInt(a[3]);
                              if (!v || *v < INT32_MIN || *v > INT32_MAX) return quote(a[3]) + " is not a 32-bit integer";
                              s.store().setInt(a[1], int(*v));
                          } else if (a[2] == "float") {
                              const auto v = parseFloat(a[3]);
                              if (!v) return quote(a[3]) + " is not a number";
                              s.store().setFloat(a[1], *v);
                          } else {
                              return "the type must be int or float";
                          }
                          return {};
                      }};
        t["expect"] = {2, 5, [](GameSession& s, const auto& a) -> std::string {
                           if (auto model = expectModel(s, a)) return *model;
                           const std::string& what = a[0];
                           if (auto rotation = expectRotation(s, a)) return *rotation;
                           if (what == "brightness" && a.size() == 3) {
                               std::string f;
                               SceneObject* o = findObject(s, a[1], f);
                               if (!o) return f;
                               const LensFlare* flare = o->getComponent<LensFlare>();
                               if (!flare) return a[1] + " has no LensFlare";
                               const auto v = parseFloat(a[2]);
                               if (!v) return quote(a[2]) + " is not a number";
                               if (flare->brightness != *v) return "brightness of " + a[1] + " is " + formatFloat(flare->brightness) + ", expected " + a[2];
                               return {};
                           }
                           if (what == "playing" && a.size() == 3) {
                               std::string f;
                               SceneObject* o = findObject(s, a[1], f);
                               if (!o) return f;
                               const SoundSource* source = o->getComponent<SoundSource>();
                               if (!source) return a[1] + " has no SoundSource";
                               if (a[2] != "true" && a[2] != "false") return "write true or false";
                               if (source->isPlaying() != (a[2] == "true"))
                                   return a[1] + (source->isPlaying() ? " is playing" : " is not playing");
                               return {};
                           }
                           if (what == "text" && a.size() == 3) {
                               std::string f;
                               SceneObject* o = findObject(s, a[1], f);
                               if (!o) return f;
                               bool found = false;
                               const std::string seen = textOf(*o, found);
                               if (!found) return a[1] + " shows no text";
                               if (seen != a[2]) return "text of " + a[1] + " is " + quote(seen) + ", expected " + quote(a[2]);
                               return {};
                           }
                           if (what == "active" && a.size() == 3) {
                               std::string f;
                               SceneObject* o = findObject(s, a[1], f);
                               if (!o) return f;
                               if (a[2] != "true" && a[2] != "false") return "write true or false";
                               const bool want = a[2] == "true";
                               if (o->activeInHierarchy() != want)
                                   return a[1] + " is " + (o->activeInHierarchy() ? "active" : "inactive") + ", expected " +
                                          (want ? "active" : "inactive");
                               return {};
                           }
                           if (what == "enabled" && a.size() == 3) {
                               std::string f;
                               SceneObject* o = findObject(s, a[1], f);
                               if (!o) return f;
                               Button* b = o->getComponent<Button>();
                               if (!b) return a[1] + " has no Button";
                               const bool want = a[2] == "true";
                               if (b->enabled() != want) return a[1] + " is " + (b->enabled() ? "enabled" : "disabled");
                               return {};
                           }
                           if (what == "position" && a.size() == 5) {
                               std::string f;
                               SceneObject* o = findObject(s, a[1], f);
                               if (!o) return f;
                               const auto x = parseFloat(a[2]), y = parseFloat(a[3]), z = parseFloat(a[4]);
                               if (!x || !y || !z) return "the position must be three numbers";
                               const Vec3 seen = o->position();
                               // Within a millimetre: positions pass through parents' transforms.
                               if (math::distance(seen, Vec3{*x, *y, *z}) > PositionTolerance)
                                   return a[1] + " is at " + formatFloat(seen.x) + " " + formatFloat(seen.y) + " " + formatFloat(seen.z) +
                                          ", expected " + a[2] + " " + a[3] + " " + a[4];
                               return {};
                           }
                           if (what == "count" && a.size() == 4) {
                               // expect count TAG MIN MAX: objects with the tag shown now
                               const auto lo = parseInt(a[2]), hi = parseInt(a[3]);
                               if (!lo || !hi) return "write: expect count TAG MIN MAX";
                               const auto n = (long long)s.engine().findObjectsWithTag(a[1]).size();
                               if (n < *lo || n > *hi)
                                   return std::to_string(n) + " objects tagged " + a[1] + ", expected " + a[2] + " to " + a[3];
                               return {};
                           }
                           if (what == "money" && a.size() == 2) {
                               const auto v = parseFloat(a[1]);
                               if (!v) return quote(a[1]) + " is not a number";
                               if (DataGame::Result != *v)
                                   return "money is " + formatFloat(DataGame::Result) + ", expected " + a[1];
                               return {};
                           }
                           if (what == "store" && a.size() == 3) {
                               ProgressStore& st = s.store();
                               if (a[2] == "missing") return st.hasKey(a[1]) ? a[1] + " is stored, expected missing" : "";
                               if (!st.hasKey(a[1])) return a[1] + " is not stored, expected " + a[2];
                               const auto v = parseFloat(a[2]);
                               if (!v) return quote(a[2]) + " is not a number";
                               const bool isInt = st.typeOf(a[1]) == StoreEntry::Type::Int;
                               const float seen = isInt ? float(st.getInt(a[1])) : st.getFloat(a[1]);
                               if (seen != *v)
                                   return a[1] + " is stored as " + (isInt ? "int " : "float ") + formatFloat(seen) + ", expected " + a[2];
                               return {};
                           }
                           return "unknown expectation: expect text PATH \"TEXT\" | active PATH true|false | enabled PATH true|false | "
                                  "position PATH X Y Z | money VALUE | store KEY VALUE|missing | slider PATH VALUE | "
                                  "suspension PATH VALUE | kinematic PATH true|false | material PATH PROPERTY VALUE | "
                                  "rotation PATH X Y Z | brightness PATH VALUE | playing PATH true|false";
                       }};
        return t;
    }();
    return table;
}

}  // namespace

void ScenarioScript::addCommand(const std::string& name, size_t minArgs, size_t maxArgs, Handler handler) {
    commandTable()[name] = {minArgs, maxArgs, std::move(handler)};
}

std::optional<std::vector<std::string>> splitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    w += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    w += line[i++];
                }
            }
            if (!closed) return std::nullopt;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}

std::optional<ScenarioScript> ScenarioScript::readText(const std::string& text, const std::string& where, std::vector<std::string>& errors) {
    ScenarioScript script;
    script.where_ = where;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    const size_t before = errors.size();
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = splitScriptLine(line);
        const std::string at = where + ":" + std::to_string(number) + ": ";
        if (!words) {
            errors.push_back(at + "a quoted text is not closed");
            continue;
        }
        if (words->empty()) continue;
        auto it = commandTable().find(words->front());
        if (it == commandTable().end()) {
            errors.push_back(at + "unknown command " + quote(words->front()));
            continue;
        }
        const size_t args = words->size() - 1;
        if (args < it->second.minArgs || args > it->second.maxArgs) {
            errors.push_back(at + words->front() + " takes " + std::to_string(it->second.minArgs) +
                             (it->second.maxArgs != it->second.minArgs ? " to " + std::to_string(it->second.maxArgs) : "") +
                             " arguments, not " + std::to_string(args));
            continue;
        }
        script.commands_.push_back({number, line, *words});
    }
    if (errors.size() != before) return std::nullopt;
    return script;
}

std::optional<ScenarioScript> ScenarioScript::readFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file.string() + ": cannot be opened");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return readText(text.str(), file.string(), errors);
}

std::vector<std::string> ScenarioScript::run(GameSession& session) const { return run(session, {}); }

std::vector<std::string> ScenarioScript::run(GameSession& session, const std::function<void(const ScriptCommand&)>& afterEach) const {
    std::vector<std::string> failures;
    for (const ScriptCommand& c : commands_) {
        const CommandEntry& entry = commandTable().at(c.words.front());
        const std::vector<std::string> args(c.words.begin() + 1, c.words.end());
        const std::string failure = entry.handler(session, args);
        if (!failure.empty()) failures.push_back(where_ + ":" + std::to_string(c.line) + ": " + c.words.front() + ": " + failure);
        if (afterEach) afterEach(c);
        // A quit ends the session as it would end the app; the lines after it are not played.
        if (session.quitRequested()) break;
    }
    return failures;
}
