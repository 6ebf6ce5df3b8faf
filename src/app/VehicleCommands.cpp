// drive THROTTLE STEER SECONDS [PATH], drive-to X Z [KMH] [PATH], walk FORWARD TURN SECONDS [PATH],
// expect-speed PATH MIN MAX, expect-near PATH X Y Z METRES, expect-heading PATH MIN MAX,
// expect-roll PATH MIN MAX, stop [PATH], mark PATH, expect-travelled PATH MIN MAX,
// expect-turned PATH MIN MAX, print WHAT PATH.
#include "app/VehicleCommands.h"

#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "platform/core/Compat.h"
#include "platform/core/Input.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/InputField.h"
#include "platform/render/Text3D.h"
#include "platform/ui/TextLabel.h"
#include "platform/vehicle/GroundProbe.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WalkingController.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iostream>
#include <numbers>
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

std::ostream* gProbeOut = &std::cout;

constexpr float KmhPerMs = 3.6f;
float degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

// The vehicle's heading on the ground: degrees from +z towards +x (0 north, 90 east).
float headingOf(const SceneObject& o) {
    const Vec3 f = o.forward();
    return degrees(std::atan2(f.x, f.z));
}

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

// ---- drive-to: a driver on the keys ----

// Where the last drive-to left each vehicle's route: the next leg runs from that corner.
// The engine is compared before a handle is read: a script run in another session (the tests
// run many in one process) left handles into an engine that is gone.
struct LastCorner {
    const Engine* engine = nullptr;
    Ref<VehicleController> vehicle;
    float x = 0, z = 0;
};
LastCorner gLastCorner;

// The driver's choices, as a player makes them.
constexpr float CornerReach = 1.0f;        // seconds short of a corner at which it turns for the next ...
constexpr float ShortestReach = 4.0f;      // ... and never nearer than this many metres
constexpr float StopWithin = 1.0f;         // metres from the point at which a stop counts as there
constexpr float StopDeceleration = 3.0f;   // m/s² it plans its stops with
constexpr float ShortestLookahead = 6.0f;  // metres ahead on the leg it steers for, at a crawl ...
constexpr float LookaheadTime = 0.6f;      // ... and this many seconds of its speed on top
constexpr float LongestLookahead = 20.0f;
constexpr float StuckSeconds = 3.0f;    // standing this long short of the point, it backs off ...
constexpr float BackOffSeconds = 1.2f;  // ... this long, the wheels the other way, and tries again
constexpr float TurningSight = 5.0f;    // metres it looks ahead while turning (the corner's houses lie further)
constexpr float DefaultKmh = 30.0f;
const std::array<const char*, 4> DriveKeys = {"up", "down", "left", "right"};

void holdKeys(Input& in, bool up, bool down, bool left, bool right) {
    const bool held[] = {up, down, left, right};
    for (size_t i = 0; i < DriveKeys.size(); ++i) in.setHeld(DriveKeys[i], held[i]);
}

// The key state nearest the steering wanted (-1 to 1 of the keys' lock) one frame on.
int steeringKey(float now, float wanted, float frame) {
    int best = 0;
    float bestGap = INFINITY;
    for (int key : {-1, 0, 1}) {
        const float rate = key != 0 && now * float(key) >= 0 ? VehicleController::SteerRampIn : VehicleController::SteerReturn;
        const float target = float(key), step = rate * frame;
        const float next = target > now ? std::min(now + step, target) : std::max(now - step, target);
        const float gap = std::abs(next - wanted) + (key == 0 ? 0 : 1e-4f);  // ties let go of the keys
        if (gap < bestGap) bestGap = gap, best = key;
    }
    return best;
}

// Metres to something standing in the vehicle's way ahead (a car waiting at a light), looking
// as far as `range` from its front; nothing in the way gives infinity.
constexpr float SightHeight = 0.7f;
float clearAhead(Engine& engine, const SceneObject& o, float range) {
    float front = 2.5f;
    if (const BoxCollider* box = o.getComponent<BoxCollider>(); box && !box->isTrigger) front = box->center.z + box->size.z / 2;
    const Vec3 forward = o.forward();
    const Vec3 from = o.position() + math::Up * SightHeight + forward * (front + 0.1f);
    RaycastHit hit;
    if (!physics::raycast(engine, from, forward, range, &hit, vehicle::groundLayersFor(o))) return INFINITY;
    return hit.distance;
}

std::string driveToProblem(const std::vector<std::string>& a) {
    if (std::string p = numbersProblem(a, 0, 2); !p.empty()) return p;
    if (a.size() > 2) {
        const auto kmh = number(a[2]);
        if (!kmh || *kmh < 0 || *kmh > 300) return quote(a[2]) + " is not a speed from 0 to 300 km/h";
    }
    return {};
}

std::string where(const SceneObject& o) {
    const Vec3 p = o.position();
    return formatFloat(p.x) + " " + formatFloat(p.z);
}

// Drives the vehicle at PATH (or the one taking input) along the straight from the last corner
// to X Z at KMH, through the arrow keys, frame by frame; KMH 0 stops it at the point.
std::string driveTo(GameSession& s, const std::vector<std::string>& a) {
    if (const std::string p = driveToProblem(a); !p.empty()) return p;
    std::string failure;
    VehicleController* picked = pick<VehicleController>(s, a, 3, "vehicle", failure);
    if (!picked) return failure;
    if (!picked->keyboardInput) return picked->object().path() + " does not take the keys";
    if (!picked->takesInput()) return picked->object().path() + " takes no input now (nobody drives it)";
    for (VehicleController* other : s.engine().findComponents<VehicleController>())
        if (other != picked && other->isActiveAndEnabled() && other->keyboardInput && other->takesInput())
            return other->object().path() + " takes the keys as well; the keys would drive both";
    const Ref<VehicleController> vehicle(picked);
    const float x = *number(a[0]), z = *number(a[1]);
    const float kmh = a.size() > 2 ? *number(a[2]) : DefaultKmh;
    const bool stop = kmh == 0;
    SceneObject& o = picked->object();
    // The leg starts at the corner the last drive-to of this vehicle went for, when the vehicle is
    // still about it; otherwise where the vehicle stands.
    float ax = o.position().x, az = o.position().z;
    if (gLastCorner.engine == &s.engine() && gLastCorner.vehicle.get() == picked && std::hypot(gLastCorner.x - ax, gLastCorner.z - az) < 20)
        ax = gLastCorner.x, az = gLastCorner.z;
    float legLength = std::hypot(x - ax, z - az);
    if (legLength < 0.1f) ax = o.position().x, az = o.position().z, legLength = std::hypot(x - ax, z - az);
    const float dx = legLength > 0 ? (x - ax) / legLength : 0, dz = legLength > 0 ? (z - az) / legLength : 1;
    const float approach = std::max({stop ? picked->speed() : kmh, 10.0f}) / KmhPerMs;
    const float frame = s.frameTime();
    const uint64_t limit = uint64_t((legLength / approach * 3 + 20) / frame);
    Input& in = s.engine().input();
    float stuck = 0;
    bool besidePoint = false;
    std::string result;
    for (uint64_t f = 0;; ++f) {
        VehicleController* c = vehicle.get();
        if (!c || !c->isActiveAndEnabled() || !c->takesInput()) {
            result = a.size() > 3 ? a[3] + " stopped taking input on the way" : "the vehicle stopped taking input on the way";
            break;
        }
        const Vec3 p = c->object().position();
        const float v = c->forwardSpeed();
        // Along the leg, and the point on it the driver steers for.
        const float along = (p.x - ax) * dx + (p.z - az) * dz;
        const float left = legLength - along;
        const float toPoint = std::hypot(x - p.x, z - p.z);
        // A stop ends standing at the point (or past it); a corner, short of it by its reach.
        if (stop ? (std::abs(v) < 0.1f && (toPoint < StopWithin || left < -StopWithin || besidePoint))
                 : left < std::max(ShortestReach, std::abs(v) * CornerReach))
            break;
        if (f >= limit) {
            result = c->object().path() + " did not reach " + a[0] + " " + a[1] + " in " + formatFloat(float(limit) * frame) +
                     " s; it is at " + where(c->object());
            break;
        }
        const float ahead = std::clamp(ShortestLookahead + LookaheadTime * std::abs(v), ShortestLookahead, LongestLookahead);
        // For a stop it steers for the point itself at the end, not past it.
        const float t = stop ? std::min(along + ahead, legLength) : along + ahead;
        const float tx = ax + dx * t, tz = az + dz * t;
        float alpha = degrees(std::atan2(tx - p.x, tz - p.z)) - headingOf(c->object());
        alpha = std::remainder(alpha, 360.0f);
        const float wheelbase = std::max(c->wheelbase(), 0.5f);
        const float reach = std::max(std::hypot(tx - p.x, tz - p.z), 1.0f);
        float wheels = degrees(std::atan(2 * wheelbase * std::sin(alpha * std::numbers::pi_v<float> / 180) / reach));
        if (std::abs(alpha) > 60) wheels = alpha > 0 ? 90.0f : -90.0f;  // the way on lies behind: full lock round
        const float lock = std::max(c->steerLock(), 0.1f);
        const int steerKey = steeringKey(c->keyboardSteer(), std::clamp(wheels / lock, -1.0f, 1.0f), frame);
        // The speed wanted here: the leg's, down to a stop's braking curve, slow while turning round.
        float want =
            stop ? std::min(approach, std::sqrt(2 * StopDeceleration * std::max(std::max(left, toPoint) - 0.2f, 0.0f))) : kmh / KmhPerMs;
        if (std::abs(alpha) > 60) want = std::min(want, 8 / KmhPerMs);
        // Come to stand beside the point (it lies off to the side, within a car's length): that is there.
        besidePoint = stop && toPoint < 3 && std::abs(alpha) > 60;
        if (besidePoint) want = 0;
        // Something in the way: slow to stand a few metres short of it, and wait (while turning
        // it looks only a few metres ahead, at the corner's houses).
        const float sight = std::abs(alpha) < 15 ? v * v / (2 * StopDeceleration) + 8 : TurningSight;
        const float gap = clearAhead(s.engine(), c->object(), sight);
        if (std::isfinite(gap)) want = std::min(want, std::sqrt(2 * StopDeceleration * std::max(gap - 3, 0.0f)));
        bool up = false, down = false;
        if (v < want - 0.2f)
            up = true;
        else if (v > want + (stop ? 0.3f : 1.0f) && v > 0.3f)
            down = true;
        holdKeys(in, up, down, steerKey<0, steerKey> 0);
        // Standing short of the point (pushing at a kerb, or waiting on a car that waits on it):
        // back off, the wheels the other way, and go on.
        stuck = std::abs(v) < 0.3f ? stuck + frame : 0;
        if (stuck > StuckSeconds) {
            for (float t = 0; t < BackOffSeconds && vehicle; t += frame) {
                holdKeys(in, false, true, steerKey > 0, steerKey <= 0);
                s.runFrames(1);
            }
            stuck = 0;
            continue;
        }
        s.runFrames(1);
        if (s.quitRequested()) break;
    }
    holdKeys(in, false, false, false, false);
    gLastCorner = {&s.engine(), vehicle, x, z};
    return result;
}

// ---- print: what the game shows, as JSON lines for the tools ----

std::string jsonNumber(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    const auto end = compat::toChars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (const unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string jsonVector(const Vec3& v) { return "[" + jsonNumber(v.x) + "," + jsonNumber(v.y) + "," + jsonNumber(v.z) + "]"; }

const char* const PrintUsage = "write print position|rotation|heading|speed|tilt|active|text PATH";

std::string printProblem(const std::vector<std::string>& a) {
    for (const char* what : {"position", "rotation", "heading", "speed", "tilt", "active", "text"})
        if (a[0] == what) return {};
    return quote(a[0]) + " cannot be printed; " + PrintUsage;
}

std::string printValue(GameSession& s, const std::vector<std::string>& a) {
    if (const std::string p = printProblem(a); !p.empty()) return p;
    SceneObject* o = s.engine().findByPath(a[1]);
    std::string value;
    if (!o) {
        value = "null";  // the tools ask about objects that come and go
    } else if (a[0] == "position") {
        value = jsonVector(o->position());
    } else if (a[0] == "rotation") {
        value = jsonVector(o->localEulerAngles());
    } else if (a[0] == "heading") {
        value = jsonNumber(headingOf(*o));
    } else if (a[0] == "active") {
        value = o->activeInHierarchy() ? "true" : "false";
    } else if (a[0] == "text") {
        if (auto* t = o->getComponent<TextLabel>())
            value = jsonText(t->text);
        else if (auto* t = o->getComponent<InputField>())
            value = jsonText(t->text);
        else if (auto* t = o->getComponent<Text3D>())
            value = jsonText(t->text);
        else
            return a[1] + " shows no text";
    } else {
        const VehicleController* v = o->getComponent<VehicleController>();
        if (!v) return a[1] + " has no vehicle";
        value = a[0] == "speed" ? jsonNumber(v->speed()) : "[" + jsonNumber(v->bodyRoll()) + "," + jsonNumber(v->bodyPitch()) + "]";
    }
    *gProbeOut << "{\"frame\":" << s.framesRun() << ",\"print\":" << jsonText(a[0]) << ",\"path\":" << jsonText(a[1])
               << ",\"value\":" << value << "}\n"
               << std::flush;
    return {};
}

// expect-heading and expect-roll: a figure of the vehicle at PATH within MIN to MAX.
std::string expectFigure(GameSession& s, const std::vector<std::string>& a, bool heading) {
    SceneObject* o = s.engine().findByPath(a[0]);
    if (!o) return "no object at " + a[0];
    const VehicleController* v = o->getComponent<VehicleController>();
    if (!heading && !v) return a[0] + " has no vehicle";
    const float lo = *number(a[1]), hi = *number(a[2]);
    const float seen = heading ? headingOf(*o) : v->bodyRoll();
    if (!(seen >= lo && seen <= hi))
        return (heading ? "the heading of " : "the body roll of ") + a[0] + " is " + formatFloat(seen) + " degrees, expected " + a[1] +
               " to " + a[2];
    return {};
}

// ---- mark, stop, expect-travelled, expect-turned: figures measured from a mark ----

struct Mark {
    const Engine* engine = nullptr;  // the session's, compared before the handle is read
    ObjectRef object;
    float x = 0, z = 0, heading = 0;
};
std::vector<Mark> gMarks;

const Mark* markOf(const Engine& engine, const SceneObject* o) {
    for (const Mark& m : gMarks)
        if (m.engine == &engine && m.object.get() == o) return &m;
    return nullptr;
}

std::string markObject(GameSession& s, const std::vector<std::string>& a) {
    SceneObject* o = s.engine().findByPath(a[0]);
    if (!o) return "no object at " + a[0];
    const Engine* engine = &s.engine();
    std::erase_if(gMarks, [engine, o](const Mark& m) { return m.engine != engine || !m.object || m.object.get() == o; });
    gMarks.push_back({engine, o, o->position().x, o->position().z, headingOf(*o)});
    return {};
}

// Metres on the ground (or degrees of heading, -180 to 180) since the object's mark.
std::string expectSinceMark(GameSession& s, const std::vector<std::string>& a, bool turned) {
    SceneObject* o = s.engine().findByPath(a[0]);
    if (!o) return "no object at " + a[0];
    const Mark* m = markOf(s.engine(), o);
    if (!m) return a[0] + " has no mark; write mark " + a[0] + " first";
    const float seen =
        turned ? std::remainder(headingOf(*o) - m->heading, 360.0f) : std::hypot(o->position().x - m->x, o->position().z - m->z);
    const float lo = *number(a[1]), hi = *number(a[2]);
    if (!(seen >= lo && seen <= hi))
        return a[0] + (turned ? " turned " + formatFloat(seen) + " degrees" : " went " + formatFloat(seen) + " m") +
               " since its mark, expected " + a[1] + " to " + a[2];
    return {};
}

// The pedal held against the way the vehicle rolls until it stands, then let go.
constexpr float LongestStop = 60;
std::string stopVehicle(GameSession& s, const std::vector<std::string>& a) {
    std::string failure;
    VehicleController* picked = pick<VehicleController>(s, a, 0, "vehicle", failure);
    if (!picked) return failure;
    const Ref<VehicleController> vehicle(picked);
    const float way = picked->forwardSpeed() >= 0 ? -1.0f : 1.0f;
    for (float t = 0; vehicle && std::abs(vehicle->forwardSpeed()) > 0.05f; t += s.frameTime()) {
        if (t > LongestStop) {
            vehicle->setInput(0, 0);
            return vehicle->object().path() + " did not stop in " + formatFloat(LongestStop) + " s";
        }
        vehicle->setInput(way, 0);
        s.runFrames(1);
        if (s.quitRequested()) break;
    }
    if (vehicle) vehicle->setInput(0, 0);
    return {};
}

}  // namespace

void setProbeOutput(std::ostream* out) { gProbeOut = out ? out : &std::cout; }

void registerVehicleCommands() {
    ScenarioScript::addCommand(
        "drive", 3, 4, [](GameSession& s, const std::vector<std::string>& a) { return holdInput<VehicleController>(s, a, "vehicle"); },
        inputProblem);
    ScenarioScript::addCommand("drive-to", 2, 4, driveTo, driveToProblem);
    ScenarioScript::addCommand(
        "walk", 3, 4,
        [](GameSession& s, const std::vector<std::string>& a) { return holdInput<WalkingController>(s, a, "walking character"); },
        inputProblem);
    ScenarioScript::addCommand("print", 2, 2, printValue, printProblem);
    ScenarioScript::addCommand("stop", 0, 1, stopVehicle);
    ScenarioScript::addCommand("mark", 1, 1, markObject);
    ScenarioScript::addCommand(
        "expect-travelled", 3, 3, [](GameSession& s, const std::vector<std::string>& a) { return expectSinceMark(s, a, false); },
        [](const std::vector<std::string>& a) { return numbersProblem(a, 1, 3); });
    ScenarioScript::addCommand(
        "expect-turned", 3, 3, [](GameSession& s, const std::vector<std::string>& a) { return expectSinceMark(s, a, true); },
        [](const std::vector<std::string>& a) { return numbersProblem(a, 1, 3); });
    ScenarioScript::addCommand(
        "expect-heading", 3, 3, [](GameSession& s, const std::vector<std::string>& a) { return expectFigure(s, a, true); },
        [](const std::vector<std::string>& a) { return numbersProblem(a, 1, 3); });
    ScenarioScript::addCommand(
        "expect-roll", 3, 3, [](GameSession& s, const std::vector<std::string>& a) { return expectFigure(s, a, false); },
        [](const std::vector<std::string>& a) { return numbersProblem(a, 1, 3); });
    ScenarioScript::addCommand(
        "expect-speed", 3, 3,
        [](GameSession& s, const std::vector<std::string>& a) -> std::string {
            SceneObject* o = s.engine().findByPath(a[0]);
            const VehicleController* v = o ? o->getComponent<VehicleController>() : nullptr;
            if (!v) return o ? a[0] + " has no vehicle" : "no object at " + a[0];
            const auto lo = number(a[1]), hi = number(a[2]);
            if (!lo || !hi) return "the speeds must be numbers (km/h)";
            const float kmh = v->speed();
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
            if (math::distance(p, {*x, *y, *z}) > *within)
                return a[0] + " is at " + formatFloat(p.x) + " " + formatFloat(p.y) + " " + formatFloat(p.z) + ", more than " + a[4] +
                       " m from " + a[1] + " " + a[2] + " " + a[3];
            return {};
        },
        [](const std::vector<std::string>& a) -> std::string {
            if (std::string p = numbersProblem(a, 1, 5); !p.empty()) return p;
            return *number(a[4]) < 0 ? quote(a[4]) + " is not a distance in metres" : "";
        });
}
