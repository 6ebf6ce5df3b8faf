// The scenario script language and its commands.
#include "app/ScenarioScript.h"

#include "app/GameSession.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/render/Text3D.h"
#include "platform/ui/TextLabel.h"
#include "state/DataGame.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// One command of the language. The argument counts leave out the command's own name, and the
// check, if there is one, runs while the script is read. The handler runs during play and returns
// an empty text on success or the reason it failed.
struct CommandEntry {
    size_t minArgs, maxArgs;
    ScenarioScript::Handler handler;
    ScenarioScript::Check check;
};

std::optional<float> parseFloat(const std::string& s) { return scriptNumber(s); }

// The type of `v` makes parseWhole read a whole number here and a float in scriptNumber.
std::optional<long long> parseInt(const std::string& s) {
    long long v = 0;
    if (!parseWhole(s, v)) return std::nullopt;
    return v;
}

// The farthest an object may be from the place `expect position` names, as a straight distance and
// not per axis.
constexpr float PositionTolerance = 1e-3f;

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// What an argument must be; checked when the script is read.
enum class Arg { Word, Number, Bool, Count, Int32 };

// Gives back an empty text when the argument fits its kind, otherwise the problem in words.
// Handlers rely on this: they dereference parseFloat and parseInt without testing them, so an
// argument they read as a number needs a number kind here or in the command's check.
std::string argProblem(Arg kind, const std::string& text) {
    switch (kind) {
        case Arg::Word:
            return {};
        case Arg::Number:
            return parseFloat(text) ? "" : quote(text) + " is not a number";
        case Arg::Bool:
            return text == "true" || text == "false" ? "" : quote(text) + " is not true or false";
        case Arg::Count: {
            const auto v = parseInt(text);
            return v && *v >= 0 ? "" : quote(text) + " is not a count (a whole number from 0 to 9223372036854775807)";
        }
        case Arg::Int32: {
            // Read as a long long first, so 3000000000 is parsed and then refused by the range,
            // not cut down to 32 bits.
            const auto v = parseInt(text);
            return v && *v >= INT32_MIN && *v <= INT32_MAX ? "" : quote(text) + " is not a 32-bit integer";
        }
    }
    return {};
}

// Checks each argument against its kind, the first problem found.
std::string argsProblem(const std::vector<std::string>& a, std::initializer_list<Arg> kinds, size_t from = 0) {
    size_t i = from;
    for (Arg k : kinds) {
        // Missing arguments are not a problem here, as their count is checked separately.
        if (i >= a.size()) break;
        if (std::string p = argProblem(k, a[i++]); !p.empty()) return p;
    }
    return {};
}

// Returns null and fills `failure` when the path finds nothing; otherwise `failure` is left as it
// was.
SceneObject* findObject(GameSession& s, const std::string& path, std::string& failure) {
    SceneObject* o = s.engine().findByPath(path);
    if (!o) failure = "no object at " + path;
    return o;
}

// Frames to cover `seconds` at the session's frame time (at least one for any positive time).
// Times are checked at read time to at most MaxScriptSeconds, so the count always fits.
uint64_t framesFor(GameSession& s, float seconds) {
    // Written as a negation so that a NaN also gives zero frames.
    if (!(seconds > 0)) return 0;
    // Rounds up, so 0.05 seconds at 0.02 seconds a frame is 2.5 and becomes 3 frames. The small
    // amount taken off keeps a rounding error in the division, if below a millionth of a frame,
    // from adding one more.
    const double frames = std::ceil(double(seconds) / double(s.frameTime()) - 1e-6);
    // Turning a double too large for uint64_t into one is undefined, so the count is capped just
    // below 2 to the 64th, about 1.845e19.
    return frames >= 1.8e19 ? UINT64_MAX : uint64_t(frames);
}

// Numbers the game computed (a suspension length, a slider's value) match the script's to
// within a millionth, so 0.3 + 0.2 reads as 0.5.
bool nearlyEqual(float seen, float expected) { return std::fabs(seen - expected) <= 1e-6f * std::max(1.0f, std::fabs(expected)); }

// The first component found in this order gives the text, so an object with both a TextLabel and a
// Button is read by its label component. `found` tells an object that shows an empty text from one
// with no text component.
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

// ---- expect: one form per row, its arguments checked when the script is read ----
using Args = std::vector<std::string>;  // the form's name first, then its arguments

// args[i] describes word i + 1, because word 0 is the form's name. `run` is called only after
// expectProblem has accepted the words, so it may index them and dereference the parsed numbers
// freely.
struct ExpectForm {
    const char* usage;                              // how the form is written, after "expect "
    std::vector<Arg> args;                          // what each argument after the name must be
    std::function<std::string(const Args&)> check;  // more than the kinds can say, or empty
    std::function<std::string(GameSession&, const Args&)> run;
};

// Runs `run` on the object at a[1], or says it is not there.
std::function<std::string(GameSession&, const Args&)> onObject(std::function<std::string(SceneObject&, const Args&)> run) {
    // `run` is captured by value because the returned function is kept in the static table of
    // forms, long after this call has ended.
    return [run](GameSession& s, const Args& a) -> std::string {
        std::string failure;
        SceneObject* o = findObject(s, a[1], failure);
        if (!o) return failure;
        return run(*o, a);
    };
}

// Runs `run` on the object at a[1] when it has a component T, or says what is missing.
template <class T>
std::function<std::string(GameSession&, const Args&)> onComponent(const char* kind, std::function<std::string(T&, const Args&)> run) {
    // Built on onObject, so a missing object is reported before a missing component. `kind` is
    // kept as a bare pointer, so it must be a string literal or something that lives as long as
    // the table.
    return onObject([kind, run](SceneObject& o, const Args& a) -> std::string {
        T* c = o.getComponent<T>();
        if (!c) return a[1] + " has no " + kind;
        return run(*c, a);
    });
}

// The three numbers from a[at] on.
Vec3 vectorAt(const Args& a, size_t at) { return {*parseFloat(a[at]), *parseFloat(a[at + 1]), *parseFloat(a[at + 2])}; }

// The margin grows with the expected number: 0.5 allows a millionth either way, while 200 allows
// 0.0002. The message repeats the expected number as the script wrote it and takes the object's
// path from a[1].
std::string numberIs(float seen, const Args& a, size_t at, const std::string& of) {
    const float want = *parseFloat(a[at]);
    if (!nearlyEqual(seen, want)) return of + " of " + a[1] + " is " + formatFloat(seen) + ", expected " + a[at];
    return {};
}

// Built once, at the first call, and shared from then on. To add a form, give one argument kind
// for each word after the name; a form with more than four also needs a higher limit in the
// `expect` command entry.
const std::map<std::string, ExpectForm>& expectForms() {
    static const std::map<std::string, ExpectForm> forms = [] {
        std::map<std::string, ExpectForm> f;
        f["text"] = {"text PATH \"TEXT\"", {Arg::Word, Arg::Word}, {}, onObject([](SceneObject& o, const Args& a) -> std::string {
                         bool found = false;
                         // The text must match exactly, including case and spaces.
                         const std::string seen = textOf(o, found);
                         if (!found) return a[1] + " shows no text";
                         if (seen != a[2]) return "text of " + a[1] + " is " + quote(seen) + ", expected " + quote(a[2]);
                         return {};
                     })};
        f["active"] = {"active PATH true|false", {Arg::Word, Arg::Bool}, {}, onObject([](SceneObject& o, const Args& a) -> std::string {
                           const bool want = a[2] == "true";
                           // Takes the parents into account: an object whose own flag is on still
                           // counts as inactive under a hidden parent.
                           if (o.activeInHierarchy() != want)
                               return a[1] + " is " + (o.activeInHierarchy() ? "active" : "inactive") + ", expected " +
                                      (want ? "active" : "inactive");
                           return {};
                       })};
        f["enabled"] = {"enabled PATH true|false",
                        {Arg::Word, Arg::Bool},
                        {},
                        onComponent<Button>("Button", [](Button& b, const Args& a) -> std::string {
                            if (b.enabled() != (a[2] == "true")) return a[1] + " is " + (b.enabled() ? "enabled" : "disabled");
                            return {};
                        })};
        f["position"] = {"position PATH X Y Z",
                         {Arg::Word, Arg::Number, Arg::Number, Arg::Number},
                         {},
                         onObject([](SceneObject& o, const Args& a) -> std::string {
                             // The words are the name, the path and then X, Y and Z, so the
                             // numbers start at index 2.
                             const Vec3 want = vectorAt(a, 2);
                             const Vec3 seen = o.position();
                             // Within a millimetre: positions pass through parents' transforms.
                             if (math::distance(seen, want) > PositionTolerance)
                                 return a[1] + " is at " + formatFloat(seen.x) + " " + formatFloat(seen.y) + " " + formatFloat(seen.z) +
                                        ", expected " + a[2] + " " + a[3] + " " + a[4];
                             return {};
                         })};
        f["rotation"] = {"rotation PATH X Y Z",
                         {Arg::Word, Arg::Number, Arg::Number, Arg::Number},
                         {},
                         // The local rotation given as Euler degrees, compared as rotations (360 and 0 agree).
                         onObject([](SceneObject& o, const Args& a) -> std::string {
                             const Vec3 want = vectorAt(a, 2);
                             const auto shown = [](const Vec3& v) {
                                 return formatFloat(v.x) + " " + formatFloat(v.y) + " " + formatFloat(v.z);
                             };
                             // Only the angle between the two rotations decides. The degrees in
                             // the message may look different from the script's in more than one
                             // axis, as one rotation can be written in several ways.
                             if (math::angle(o.localRotation(), math::euler(want)) > RotationTolerance)
                                 return "local rotation of " + a[1] + " is " + shown(o.localEulerAngles()) + ", expected " + shown(want);
                             return {};
                         })};
        f["count"] = {"count TAG MIN MAX", {Arg::Word, Arg::Count, Arg::Count}, {}, [](GameSession& s, const Args& a) -> std::string {
                          // objects with the tag shown now
                          const long long lo = *parseInt(a[2]), hi = *parseInt(a[3]);
                          const auto n = (long long)s.engine().findObjectsWithTag(a[1]).size();
                          if (n < lo || n > hi) return std::to_string(n) + " objects tagged " + a[1] + ", expected " + a[2] + " to " + a[3];
                          return {};
                      }};
        f["money"] = {"money VALUE", {Arg::Number}, {}, [](GameSession&, const Args& a) -> std::string {
                          // Compared exactly, without the margin of numberIs, so an amount that is
                          // off by the last bit of the float fails. The money is a static of
                          // DataGame, which is why the session is not used.
                          if (DataGame::Result != *parseFloat(a[1]))
                              return "money is " + formatFloat(DataGame::Result) + ", expected " + a[1];
                          return {};
                      }};
        f["store"] = {"store KEY VALUE|missing",
                      {Arg::Word, Arg::Word},
                      [](const Args& a) { return a[2] == "missing" ? std::string() : argProblem(Arg::Number, a[2]); },
                      [](GameSession& s, const Args& a) -> std::string {
                          ProgressStore& st = s.store();
                          // The word "missing" stands in place of a number, so the form's check
                          // has to let it through, and it must be handled before a[2] is parsed.
                          if (a[2] == "missing") return st.hasKey(a[1]) ? a[1] + " is stored, expected missing" : "";
                          if (!st.hasKey(a[1])) return a[1] + " is not stored, expected " + a[2];
                          // The stored type picks the getter, and an int is turned into a float
                          // for the comparison. The script therefore writes the same expectation
                          // for both types, while the message names the type found.
                          const bool isInt = st.typeOf(a[1]) == StoreEntry::Type::Int;
                          const float seen = isInt ? float(st.getInt(a[1])) : st.getFloat(a[1]);
                          if (seen != *parseFloat(a[2]))
                              return a[1] + " is stored as " + (isInt ? "int " : "float ") + formatFloat(seen) + ", expected " + a[2];
                          return {};
                      }};
        f["slider"] = {"slider PATH VALUE", {Arg::Word, Arg::Number}, {}, onComponent<Slider>("Slider", [](Slider& sl, const Args& a) {
                           // The index 2 is where VALUE stands after the form's name and the path.
                           return numberIs(sl.value(), a, 2, "the value");
                       })};
        f["suspension"] = {"suspension PATH VALUE",
                           {Arg::Word, Arg::Number},
                           {},
                           onComponent<WheelCollider>("WheelCollider", [](WheelCollider& w, const Args& a) {
                               return numberIs(w.suspensionDistance, a, 2, "the suspension length");
                           })};
        f["kinematic"] = {"kinematic PATH true|false",
                          {Arg::Word, Arg::Bool},
                          {},
                          onComponent<Rigidbody>("Rigidbody", [](Rigidbody& b, const Args& a) -> std::string {
                              if (b.isKinematic != (a[2] == "true")) return a[1] + (b.isKinematic ? " is kinematic" : " is not kinematic");
                              return {};
                          })};
        f["material"] = {
            "material PATH PROPERTY VALUE",
            {Arg::Word, Arg::Word, Arg::Word},
            // shader and mainTexture are names; every other property is a number
            [](const Args& a) { return a[2] == "shader" || a[2] == "mainTexture" ? std::string() : argProblem(Arg::Number, a[3]); },
            onObject([](SceneObject& o, const Args& a) -> std::string {
                MeshRenderer* r = o.getComponent<MeshRenderer>();
                // An object without a renderer and a renderer without a material give the same
                // failure, and the test guards the dereference below.
                if (!r || !r->sharedMaterial()) return a[1] + " has no MeshRenderer with a material";
                const Material& m = *r->sharedMaterial();
                const std::string& property = a[2];
                // These two properties are compared as exact names. Others go to getFloat, which
                // is why the form's check demands a number for them; a new property with a name
                // for its value has to be added in both places.
                if (property == "shader" || property == "mainTexture") {
                    const std::string seen = property == "shader" ? m.shader() : m.mainTexture() ? m.mainTexture()->name() : "";
                    if (seen != a[3]) return "the " + property + " of " + a[1] + " is " + quote(seen) + ", expected " + quote(a[3]);
                    return {};
                }
                return numberIs(m.getFloat(property), a, 3, property);
            })};
        f["brightness"] = {"brightness PATH VALUE",
                           {Arg::Word, Arg::Number},
                           {},
                           onComponent<LensFlare>("LensFlare", [](LensFlare& flare, const Args& a) -> std::string {
                               // Compared exactly, unlike the slider and suspension forms, so the
                               // script must give a number that reads as the very same float.
                               if (flare.brightness != *parseFloat(a[2]))
                                   return "brightness of " + a[1] + " is " + formatFloat(flare.brightness) + ", expected " + a[2];
                               return {};
                           })};
        f["playing"] = {"playing PATH true|false",
                        {Arg::Word, Arg::Bool},
                        {},
                        onComponent<SoundSource>("SoundSource", [](SoundSource& source, const Args& a) -> std::string {
                            if (source.isPlaying() != (a[2] == "true"))
                                return a[1] + (source.isPlaying() ? " is playing" : " is not playing");
                            return {};
                        })};
        return f;
    }();
    return forms;
}

// Joins the usage of the forms in the map's order, which is alphabetical by name, so a new form
// appears in the error message by itself.
std::string expectUsage() {
    std::string usage;
    for (const auto& [name, form] : expectForms()) usage += (usage.empty() ? "" : " | ") + std::string(form.usage);
    return usage;
}

// Runs while the script is read, from the widest problem to the narrowest: the name, the number of
// words, the kind of each, then the form's own check. That order matters, since the later steps
// index words that the count has proved to be there.
std::string expectProblem(const Args& a) {
    const auto it = expectForms().find(a[0]);
    if (it == expectForms().end()) return "unknown expectation " + quote(a[0]) + "; write expect " + expectUsage();
    const ExpectForm& form = it->second;
    // The form's name is one word more than its arguments: "expect money" has one word where two
    // are needed, so the answer is "write: expect money VALUE".
    if (a.size() != form.args.size() + 1) return "write: expect " + std::string(form.usage);
    for (size_t i = 0; i < form.args.size(); ++i)
        if (std::string p = argProblem(form.args[i], a[i + 1]); !p.empty()) return p + "; write: expect " + form.usage;
    if (form.check)
        if (std::string p = form.check(a); !p.empty()) return p + "; write: expect " + form.usage;
    return {};
}

// A static inside a function is made at its first use, so the table is ready even if addCommand is
// called before this file's own statics would be set up. The reference is not const because
// addCommand writes into it.
std::map<std::string, CommandEntry>& commandTable() {
    static std::map<std::string, CommandEntry> table = [] {
        std::map<std::string, CommandEntry> t;
        t["click"] = {1,
                      1,
                      [](GameSession& s, const auto& a) -> std::string {
                          std::string f;
                          SceneObject* o = findObject(s, a[0], f);
                          if (!o) return f;
                          Button* b = o->getComponent<Button>();
                          if (!b) return a[0] + " has no Button";
                          // A hidden button fails the script, because a player could not tap it
                          // either.
                          if (!o->activeInHierarchy()) return a[0] + " is hidden and cannot be clicked";
                          b->click();  // a switched-off button is visible: the tap does nothing
                          return {};
                      },
                      {}};
        t["type"] = {2,
                     2,
                     [](GameSession& s, const auto& a) -> std::string {
                         std::string f;
                         SceneObject* o = findObject(s, a[0], f);
                         if (!o) return f;
                         InputField* in = o->getComponent<InputField>();
                         if (!in) return a[0] + " has no InputField";
                         // type refuses by returning false, so a field the player could not use
                         // becomes a script failure.
                         if (!in->type(a[1])) return a[0] + " is hidden or switched off and cannot be typed into";
                         return {};
                     },
                     {}};
        t["slide"] = {2, 2,
                      [](GameSession& s, const auto& a) -> std::string {
                          std::string f;
                          SceneObject* o = findObject(s, a[0], f);
                          if (!o) return f;
                          Slider* sl = o->getComponent<Slider>();
                          if (!sl) return a[0] + " has no Slider";
                          // The number can be dereferenced because the check below has already
                          // parsed it.
                          if (!sl->slide(*parseFloat(a[1]))) return a[0] + " is hidden or switched off and cannot be moved";
                          return {};
                      },
                      [](const Args& a) {
                          return argsProblem(a, {Arg::Word, Arg::Number});
                      }};
        t["key"] = {1,
                    1,
                    [](GameSession& s, const auto& a) -> std::string {
                        // The handler only passes the key to the input and runs no frames, so the
                        // script needs a `wait`, `frames` or `hold` after it for the game to play
                        // on.
                        s.engine().input().pressKey(a[0]);
                        return {};
                    },
                    {}};
        t["move"] = {4, 4,
                     [](GameSession& s, const auto& a) -> std::string {
                         std::string f;
                         SceneObject* o = findObject(s, a[0], f);
                         if (!o) return f;
                         // A handler gets its arguments without the command's name, so the path is
                         // a[0] and the numbers start at 1, one earlier than in the expect forms.
                         o->setPosition(vectorAt(a, 1));
                         return {};
                     },
                     [](const Args& a) {
                         return argsProblem(a, {Arg::Word, Arg::Number, Arg::Number, Arg::Number});
                     }};
        // Shows or hides an object as an interaction zone or a menu would (its own active flag).
        t["activate"] = {2, 2,
                         [](GameSession& s, const auto& a) -> std::string {
                             std::string f;
                             SceneObject* o = findObject(s, a[0], f);
                             if (!o) return f;
                             // Sets the object's own flag only, so under a hidden parent it stays
                             // inactive for `expect active` even after "true".
                             o->setActive(a[1] == "true");
                             return {};
                         },
                         [](const Args& a) {
                             return argsProblem(a, {Arg::Word, Arg::Bool});
                         }};
        t["wait"] = {1, 1,
                     [](GameSession& s, const auto& a) -> std::string {
                         // Seconds become whole frames of the session's frame time, so the game
                         // may run slightly longer than asked.
                         s.runFrames(framesFor(s, *parseFloat(a[0])));
                         return {};
                     },
                     [](const Args& a) { return scriptSecondsProblem(a[0]); }};
        t["frames"] = {1, 1,
                       [](GameSession& s, const auto& a) -> std::string {
                           // The Count check has refused negative numbers, so the cast cannot turn
                           // one into a huge number of frames.
                           s.runFrames(uint64_t(*parseInt(a[0])));
                           return {};
                       },
                       [](const Args& a) { return argProblem(Arg::Count, a[0]); }};
        t["load"] = {1, 1,
                     [](GameSession& s, const auto& a) -> std::string {
                         // The name's form is checked when the script is read, but whether the
                         // scene loads is known only here.
                         if (!s.loadScene(a[0])) return "scene " + a[0] + " could not be loaded (see the log)";
                         return {};
                     },
                     [](const Args& a) -> std::string {
                         if (SceneLibrary::validName(a[0])) return {};
                         return quote(a[0]) + " is not a plain scene name (letters, digits, '-' and '_')";
                     }};
        t["store"] = {4, 4,
                      [](GameSession& s, const auto& a) -> std::string {
                          // The words are "set", the key, the type and the value. The check holds
                          // an int to 32 bits, so the cast keeps its value.
                          if (a[2] == "int")
                              s.store().setInt(a[1], int(*parseInt(a[3])));
                          else
                              s.store().setFloat(a[1], *parseFloat(a[3]));
                          return {};
                      },
                      [](const Args& a) -> std::string {
                          // The shape comes first, because the type word decides how the value is
                          // checked: 1.5 may be stored as a float but not as an int.
                          if (a[0] != "set" || (a[2] != "int" && a[2] != "float")) return "write: store set KEY int|float VALUE";
                          if (a[1].empty()) return "the key is empty";
                          return argProblem(a[2] == "int" ? Arg::Int32 : Arg::Number, a[3]);
                      }};
        // Between one and five words are let through, five being the longest form, such as
        // position with its path and three numbers; expectProblem then demands the exact count. It
        // has also refused unknown names, so `at` finds the form. The form's name stays in the
        // arguments, which puts the path at a[1].
        t["expect"] = {1, 5, [](GameSession& s, const auto& a) -> std::string { return expectForms().at(a[0]).run(s, a); }, expectProblem};
        return t;
    }();
    return table;
}

}  // namespace

std::optional<float> scriptNumber(const std::string& s) {
    float v = 0;
    if (!parseWhole(s, v)) return std::nullopt;
    return v;
}

std::string scriptSecondsProblem(const std::string& text) {
    const auto v = scriptNumber(text);
    // A NaN fails the first comparison and so is refused. The upper limit keeps framesFor within a
    // count it can hold.
    if (v && *v >= 0 && double(*v) <= MaxScriptSeconds) return {};
    return quote(text) + " is not a number of seconds (from 0 to 9.2e15)";
}

void ScenarioScript::addCommand(const std::string& name, size_t minArgs, size_t maxArgs, Handler handler, Check check) {
    // A name already in the table is replaced, built-in commands included. Commands must be added
    // before a script that uses them is read, since readText refuses unknown names.
    commandTable()[name] = {minArgs, maxArgs, std::move(handler), std::move(check)};
}

// Splits on white space and gives nothing when a quote is left open. An empty list means a blank
// line or a comment.
std::optional<std::vector<std::string>> splitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        // A # starts a comment only where a word would begin: "a #b" is one word and a comment,
        // while "a#b" is a single word.
        if (line[i] == '#') break;
        std::string w;
        // Quotes count only at the start of a word; inside a plain word they are ordinary
        // characters.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The character after a backslash is taken as it stands, so \" gives a quote and
                // \n gives the letter n. A backslash at the very end of the line has nothing to
                // escape, and the text is then reported as not closed.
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
        // Reached for an empty quoted text too, so a script can pass an empty argument.
        words.push_back(std::move(w));
    }
    return words;
}

// Goes through the whole text and reports one problem for each bad line, so a script can be mended
// in one go. A single bad line means no script at all, so nothing is played from a script that is
// only partly valid.
std::optional<ScenarioScript> ScenarioScript::readText(const std::string& text, const std::string& where,
                                                       std::vector<std::string>& errors) {
    ScenarioScript script;
    script.where_ = where;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // The list may already hold errors from other scripts, so only its growth tells whether this
    // one failed.
    const size_t before = errors.size();
    while (std::getline(in, line)) {
        // Blank lines and comments are counted too, which keeps the number equal to the one an
        // editor shows.
        ++number;
        // getline leaves the carriage return of a Windows line ending, which would otherwise stay
        // in the stored line.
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
        // Must come before the check, because the checks index the arguments without looking at
        // how many there are.
        if (args < it->second.minArgs || args > it->second.maxArgs) {
            errors.push_back(at + words->front() + " takes " + std::to_string(it->second.minArgs) +
                             (it->second.maxArgs != it->second.minArgs ? " to " + std::to_string(it->second.maxArgs) : "") +
                             " arguments, not " + std::to_string(args));
            continue;
        }
        if (it->second.check) {
            const std::vector<std::string> argsOf(words->begin() + 1, words->end());
            if (const std::string p = it->second.check(argsOf); !p.empty()) {
                errors.push_back(at + words->front() + ": " + p);
                continue;
            }
        }
        script.commands_.push_back({number, line, *words});
    }
    if (errors.size() != before) return std::nullopt;
    return script;
}

std::optional<ScenarioScript> ScenarioScript::readFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    // Opened as binary so the bytes arrive unchanged; readText deals with the line endings.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file.string() + ": cannot be opened");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return readText(text.str(), file.string(), errors);
}

// Passes an empty function, which the other overload tests for before calling it.
std::vector<std::string> ScenarioScript::run(GameSession& session) const { return run(session, {}); }

// Plays the commands in order and goes on after a failure, so one run can report several. An empty
// result means that what was played went as expected.
std::vector<std::string> ScenarioScript::run(GameSession& session, const std::function<void(const ScriptCommand&)>& afterEach) const {
    std::vector<std::string> failures;
    for (const ScriptCommand& c : commands_) {
        // The handler is looked up again by name. If a command is replaced between reading and
        // running, the new handler gets arguments that the old check approved.
        const CommandEntry& entry = commandTable().at(c.words.front());
        const std::vector<std::string> args(c.words.begin() + 1, c.words.end());
        const std::string failure = entry.handler(session, args);
        if (!failure.empty()) failures.push_back(where_ + ":" + std::to_string(c.line) + ": " + c.words.front() + ": " + failure);
        // Called after a failed command too, and before the quit test, so the command that ends
        // the session is also reported.
        if (afterEach) afterEach(c);
        // A quit ends the session as it would end the app; the lines after it are not played.
        if (session.quitRequested()) break;
    }
    return failures;
}
