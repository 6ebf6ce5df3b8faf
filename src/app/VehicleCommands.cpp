// drive THROTTLE STEER SECONDS [PATH], walk FORWARD TURN SECONDS [PATH],
// expect-speed PATH MIN MAX, expect-near PATH X Y Z METRES.
#include "app/VehicleCommands.h"

#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WalkingController.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Turns script words into controller input or into checks on scene objects. Each command is
// registered with a function that runs it and one that checks its words without a session; both
// answer with a message, and an empty string means there is no problem. The two driving commands
// share one path: pick a controller, set its input, run frames, release the input. The two expect
// commands look an object up by path and compare its present state with the words, running no
// frames.
std::optional<float> number(const std::string& s) { return scriptNumber(s); }

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// The controller at PATH, or the only live one that takes input when no PATH is given.
template <class T>
T* pick(GameSession& s, const std::vector<std::string>& a, size_t pathAt, const char* what, std::string& failure) {
    // A named path never falls back to the search below: an absent object, a missing component and
    // a disabled one each end here with their own message.
    if (a.size() > pathAt) {
        SceneObject* o = s.engine().findByPath(a[pathAt]);
        T* c = o ? o->getComponent<T>() : nullptr;
        if (!c)
            failure = o ? a[pathAt] + " has no " + what : "no object at " + a[pathAt];
        else if (!c->isActiveAndEnabled())
            failure = a[pathAt] + " is hidden or switched off";
        // The text in failure decides the result, so callers must pass it in empty; leftover text
        // would turn a usable controller into null.
        return failure.empty() ? c : nullptr;
    }
    std::vector<T*> live;
    for (T* c : s.engine().template findComponents<T>())
        if (c->isActiveAndEnabled()) live.push_back(c);
    // Applies to vehicles only: with two enabled vehicles of which one takes input, that one is
    // chosen and no PATH is needed. A vehicle named by PATH is not put to this test.
    if constexpr (std::is_same_v<T, VehicleController>) std::erase_if(live, [](const T* c) { return !c->takesInput(); });
    if (live.size() == 1) return live.front();
    failure = live.empty() ? std::string("no ") + what + " takes input now"
                           : std::string("several ") + what + "s take input; name one with a PATH";
    return nullptr;
}

// THROTTLE STEER SECONDS (or FORWARD TURN SECONDS), checked as the script is read.
std::string inputProblem(const std::vector<std::string>& a) {
    for (size_t i = 0; i < 2; ++i) {
        const auto v = number(a[i]);
        if (!v || *v < -1 || *v > 1) return quote(a[i]) + " is not a number from -1 to 1";
    }
    return scriptSecondsProblem(a[2]);
}

// Checks the words from index from up to but not including to. A shorter list passes here, since
// missing words are not counted as a problem.
std::string numbersProblem(const std::vector<std::string>& a, size_t from, size_t to) {
    for (size_t i = from; i < to && i < a.size(); ++i)
        if (!number(a[i])) return quote(a[i]) + " is not a number";
    return {};
}

// Runs the frames that cover SECONDS with the input set, then lets go of it.
template <class T>
std::string holdInput(GameSession& s, const std::vector<std::string>& a, const char* what) {
    // Checked again at run time, because the optionals read below are dereferenced without a test
    // of their own.
    if (const std::string p = inputProblem(a); !p.empty()) return p;
    const auto first = number(a[0]), second = number(a[1]), seconds = number(a[2]);
    std::string failure;
    T* c = pick<T>(s, a, 3, what, failure);
    if (!c) return failure;
    // The frames run below may destroy the controller, so it is reached afterwards through this
    // reference and not through the raw pointer.
    const Ref<T> ref(c);
    c->setInput(*first, *second);
    // Rounds up to whole frames: with a frame time of 0.25, 0.6 seconds give 2.4 and so 3 frames.
    // The small subtraction keeps a quotient such as 3.0000004 at 3 frames instead of 4, and 0
    // seconds run none.
    s.runFrames(uint64_t(std::ceil(double(*seconds) / double(s.frameTime()) - 1e-6)));
    if (ref) ref->setInput(0, 0);
    return {};
}

}  // namespace

void registerVehicleCommands() {
    ScenarioScript::addCommand(
        "drive", 3, 4, [](GameSession& s, const std::vector<std::string>& a) { return holdInput<VehicleController>(s, a, "vehicle"); },
        inputProblem);
    ScenarioScript::addCommand(
        "walk", 3, 4,
        [](GameSession& s, const std::vector<std::string>& a) { return holdInput<WalkingController>(s, a, "walking character"); },
        inputProblem);
    ScenarioScript::addCommand(
        "expect-speed", 3, 3,
        [](GameSession& s, const std::vector<std::string>& a) -> std::string {
            SceneObject* o = s.engine().findByPath(a[0]);
            const VehicleController* v = o ? o->getComponent<VehicleController>() : nullptr;
            if (!v) return o ? a[0] + " has no vehicle" : "no object at " + a[0];
            const auto lo = number(a[1]), hi = number(a[2]);
            if (!lo || !hi) return "the speeds must be numbers (km/h)";
            const float kmh = v->speed();
            // Both ends count as in range. Written as a negated range test so that a speed that is
            // not a number fails the expectation.
            if (!(kmh >= *lo && kmh <= *hi)) return a[0] + " goes at " + formatFloat(kmh) + " km/h, expected " + a[1] + " to " + a[2];
            return {};
        },
        [](const std::vector<std::string>& a) { return numbersProblem(a, 1, 3); });
    ScenarioScript::addCommand(
        "expect-near", 5, 5,
        [](GameSession& s, const std::vector<std::string>& a) -> std::string {
            SceneObject* o = s.engine().findByPath(a[0]);
            if (!o) return "no object at " + a[0];
            const auto x = number(a[1]), y = number(a[2]), z = number(a[3]), within = number(a[4]);
            if (!x || !y || !z || !within || *within < 0) return "write expect-near PATH X Y Z METRES";
            const Vec3 p = o->position();
            // An object exactly METRES away still passes.
            if (math::distance(p, {*x, *y, *z}) > *within)
                return a[0] + " is at " + formatFloat(p.x) + " " + formatFloat(p.y) + " " + formatFloat(p.z) + ", more than " + a[4] +
                       " m from " + a[1] + " " + a[2] + " " + a[3];
            return {};
        },
        [](const std::vector<std::string>& a) -> std::string {
            // Must come first: it proves that the distance parses before the next line
            // dereferences it.
            if (std::string p = numbersProblem(a, 1, 5); !p.empty()) return p;
            return *number(a[4]) < 0 ? quote(a[4]) + " is not a distance in metres" : "";
        });
}
