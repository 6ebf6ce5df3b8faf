// The money ledger and the readable names of the money's sources.
#include "app/MoneyLedger.h"

#include "jobs/trabalhogas.h"
#include "platform/core/ComponentRegistry.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The money's own display runs the cheat keys in its frame hook; its operations are the
// fixed rewards that adverts pay.
constexpr std::string_view MoneyDisplay = "Dinheiro";
// Compared with the text the engine passes as `what`, character for character; a different wording
// there would turn cheat money into adverts.
constexpr std::string_view FrameHook = "frame hook";
// The advertising SDK calls the reward back outside any component.
constexpr std::string_view RewardCallback = "reward callback";
constexpr const char* Outside = "other";

// Kinds with the same name on the right share one Source, so the four tow kinds add up in a single
// row. completesRound compares these names as text: renaming a job here without renaming it there
// stops its rounds from being counted.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> SourceOfKind{{
    {"Trabalho", "freight"},
    {"Trabalhomoto", "motorbike deliveries"},
    {"UBRETAXI", "ride-hailing"},
    {"trabalhogas", "gas deliveries"},
    {"guincho", "tow service"},
    {"guincholocal", "tow service"},
    {"guincho2", "tow service"},
    {"guinchomoto", "tow service"},
    {"SelectionCar", "showroom"},
    {"selecionarrodas", "wheel shop"},
    {"oficinasom", "sound-system shop"},
    {"Amassados", "repairs"},
    {"datalojaderoupas", "clothing store"},
    {"ControlAd", "adverts"},
    {"codigodinheiro", "money codes"},
    {"dinheirocodigo", "money codes"},
    {"DataGame", "from the save"},
}};

}  // namespace

// Keeps the address of `money`, so that variable must outlive the ledger. The balance at this
// moment is the baseline and counts as neither earned nor spent.
MoneyLedger::MoneyLedger(const float& money) : money_(&money), seen_(money) {}

// Settling before the push leaves what has changed so far with the caller. If outer code gains 50
// and then enters inner code that spends 20, outer nets 50 and inner nets -20.
void MoneyLedger::entering(const Component* component, const char* what) {
    settle();
    running_.push_back({component, what});
}

// Settles while the finishing code is still on top of the stack, so that its last change is its
// own. The round is judged on the net of the whole piece, not on each change.
void MoneyLedger::leaving(const Component*, const char*) {
    settle();
    // An observer attached while code is running can be told of a leaving whose entering it never
    // saw.
    if (running_.empty()) return;
    const Running done = running_.back();
    running_.pop_back();
    if (done.net == 0 || !done.component) return;
    const std::string source = sourceOf(done);
    if (completesRound(*done.component, source, done.net)) ++sourceNamed(source).rounds;
}

// Only the difference between two looks is seen: 100 to 130 is 30 earned, even if it was 50 gained
// and 20 spent in between.
void MoneyLedger::settle() {
    const float now = *money_;
    if (now == seen_) return;
    const double delta = double(now) - double(seen_);
    seen_ = now;
    attribute(delta);
}

void MoneyLedger::attribute(double delta) {
    std::string name = Outside;
    if (!running_.empty()) {
        Running& r = running_.back();
        r.net += delta;
        name = sourceOf(r);
    }
    Source& s = sourceNamed(name);
    (delta > 0 ? s.earned : s.spent) += delta > 0 ? delta : -delta;
}

// The reference points into a vector that grows, so it holds only until the next new name is
// added.
MoneyLedger::Source& MoneyLedger::sourceNamed(const std::string& name) {
    const auto it = std::find_if(sources_.begin(), sources_.end(), [&](const Source& s) { return s.name == name; });
    if (it != sources_.end()) return *it;
    sources_.push_back({name});
    return sources_.back();
}

int MoneyLedger::jobsDone() const {
    int n = 0;
    for (const Source& s : sources_) n += s.rounds;
    return n;
}

// The money display is tested before the table because its source depends on `what` as well. An
// empty kind stands for code with no component or no type.
std::string MoneyLedger::sourceOf(std::string_view kind, std::string_view what) {
    if (kind == MoneyDisplay) return what == FrameHook ? "cheat keys" : "adverts";
    if (kind.empty()) return what == RewardCallback ? "adverts" : Outside;
    for (const auto& [k, source] : SourceOfKind)
        if (k == kind) return std::string(source);
    return std::string(kind);
}

std::string MoneyLedger::sourceOf(const Running& r) {
    const std::string_view kind = r.component && r.component->type() ? std::string_view(r.component->type()->kind()) : std::string_view();
    return sourceOf(kind, r.what ? std::string_view(r.what) : std::string_view());
}

bool MoneyLedger::completesRound(const Component& component, std::string_view source, double net) {
    // A gas load pays each cylinder; the round is the load, done when the count starts over.
    if (source == "gas deliveries") {
        // Without this component type the load's count cannot be read, and no round is counted.
        const auto* gas = dynamic_cast<const trabalhogas*>(&component);
        return net > 0 && gas && gas->deliveriesMade() == 0;
    }
    if (source == "freight" || source == "motorbike deliveries" || source == "ride-hailing") return net > 0;
    // A tow round is recognised by a net payment out, where the other jobs need a net gain.
    return source == "tow service" && net < 0;
}
