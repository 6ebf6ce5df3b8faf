// Walking the round, waiting at the kerb and crossing on the people's green.
#include "traffic/Pedestre.h"

#include "platform/core/SceneObject.h"

#include <algorithm>
#include <limits>

namespace {
// Infinity is above any finite janela and stays infinite when dt is added, so a red whose
// beginning was missed does not let anyone cross.
constexpr float Unknown = std::numeric_limits<float>::infinity();
// A point is reached within this many metres.
constexpr float Reached = 0.05f;
}  // namespace

void Pedestre::onStart() {
    // Starting as red keeps a light already red on the first frame from passing for one that has
    // just changed.
    wasRed_.assign(sinais.size(), true);
    redFor_.assign(sinais.size(), Unknown);
    if (pontos.empty()) return;
    const int n = int(pontos.size());
    // The double remainder brings any start into 0 to n - 1: with 4 points, -1 gives -1, then 3.
    const int from = ((inicio % n) + n) % n;
    object().setPosition(pontos[size_t(from)]);
    target_ = (from + 1) % n;
    crossing_ = crossingFrom(from);
    waiting_ = crossing_ >= 0;
}

int Pedestre::crossingFrom(int i) const {
    // Stopping at the shorter list keeps the result a valid index into redFor_ too; of duplicate
    // entries the first wins.
    for (size_t k = 0; k < travessias.size() && k < sinais.size(); ++k)
        if (travessias[k] == i) return int(k);
    return -1;
}

void Pedestre::watchLights(float dt) {
    for (size_t k = 0; k < sinais.size(); ++k) {
        const TrafficLight* light = sinais[k].get();
        // A missing light counts as not red, so its time stays unknown and its crossing stays
        // shut.
        const bool red = light && !light->isGreen();
        if (red && !wasRed_[k])
            redFor_[k] = 0;
        else if (red)
            redFor_[k] += dt;
        wasRed_[k] = red;
    }
}

void Pedestre::onFrame() {
    const float dt = deltaTime();
    // Runs before the returns below, so the red's age is already right when the walker reaches a
    // kerb.
    watchLights(dt);
    if (pontos.size() < 2) return;
    if (waiting_) {
        // The cars' red has just begun: time enough to cross before their green.
        if (redFor_[size_t(crossing_)] > janela) return;
        waiting_ = false;
    }
    SceneObject& o = object();
    float step = dt * (crossing_ >= 0 ? velocidadeTravessia : velocidade);
    const int n = int(pontos.size());
    // Points met one after another without getting anywhere: a whole round of them standing in
    // one place leaves nothing to walk (the walk would never use up its step).
    int inPlace = 0;
    // The frame's distance can span several points: what is left after reaching one carries on
    // towards the next.
    while (step > 0) {
        const Vec3 at = o.position();
        const Vec3 to = pontos[size_t(target_)];
        const Vec3 way = to - at;
        const float left = glm::length(way);
        // Within Reached the direction is too short to face by. Dropping y keeps the body upright
        // on slopes.
        if (left > Reached) o.setRotation(math::lookRotation(Vec3(way.x, 0, way.z), math::Up));
        if (left > step) {
            // With 0.13 m to go and 0.52 m left, this moves a quarter of the way.
            o.setPosition(at + way * (step / left));
            return;
        }
        o.setPosition(to);
        step -= left;
        inPlace = left > Reached ? 0 : inPlace + 1;
        if (inPlace >= n) return;
        // Counted before crossing_ is replaced by that of the next stretch.
        if (crossing_ >= 0) ++crossed_;
        const int from = target_;
        target_ = (target_ + 1) % n;
        crossing_ = crossingFrom(from);
        if (crossing_ >= 0) {
            // The rest of the step is dropped at the kerb; the light is first consulted on the
            // next frame.
            waiting_ = true;
            return;
        }
    }
}

void Pedestre::describe(ComponentType<Pedestre>& type) {
    type.field("pontos", &Pedestre::pontos);
    type.field("travessias", &Pedestre::travessias).setOptional();
    type.field("sinais", &Pedestre::sinais).setOptional();
    type.field("inicio", &Pedestre::inicio).setOptional();
    type.field("velocidade", &Pedestre::velocidade).setOptional();
    type.field("velocidadeTravessia", &Pedestre::velocidadeTravessia).setOptional();
    type.field("janela", &Pedestre::janela).setOptional();
    type.check([](const Pedestre& p, std::vector<FieldProblem>& problems) {
        if (p.pontos.size() < 2) problems.push_back({"pontos", "needs at least two points to walk between"});
        if (p.travessias.size() != p.sinais.size()) problems.push_back({"sinais", "needs one signal for each of travessias' crossings"});
        for (int i : p.travessias)
            if (i < 0 || size_t(i) >= p.pontos.size()) problems.push_back({"travessias", std::to_string(i) + " is no point of pontos"});
        // Written as a negated comparison so that NaN is refused as well.
        if (!(p.velocidade > 0) || !(p.velocidadeTravessia > 0)) problems.push_back({"velocidade", "must be above 0"});
        if (!(p.janela >= 0)) problems.push_back({"janela", "must be 0 or more"});
    });
}
