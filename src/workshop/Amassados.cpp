// Knocks felt, dents kept per car and shown, and the workshop's repair.
#include "workshop/Amassados.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraRig.h"
#include "platform/store/ProgressStore.h"
#include "state/DataGame.h"

#include <algorithm>
#include <cmath>

namespace {
// A knock shakes the cameras at full strength from this change of speed (m/s).
constexpr float ShakeFull = 12.0f;
}  // namespace

// Without a record the key is empty, so load, impacto and Reparar each test pecas before they
// touch the store.
std::string Amassados::key() const { return pecas ? KeyPrefix + pecas->Nomecarro : std::string(); }

void Amassados::onStart() { load(); }

void Amassados::load() {
    // Noted before anything else reads it: while this differs from the record's name, onFrame
    // loads again on every frame.
    loadedFor_ = pecas ? pecas->Nomecarro : std::string();
    // The clamp keeps a stored value outside 0 to 1 from reaching the fee and the count of marks.
    dano = pecas ? std::clamp(store().getFloat(key()), 0.0f, 1.0f) : 0.0f;
    show();
}

void Amassados::onFrame() {
    // The player's car stands for the picked car: another pick brings back that car's dents.
    if (pecas && pecas->Nomecarro != loadedFor_) load();
    show();
}

// Keeps the velocity of the latest physics step as the base that onContact subtracts, so a knock
// is measured as the change since then.
void Amassados::onPhysicsStep() {
    if (const Rigidbody* body = object().getComponent<Rigidbody>()) stepVelocity_ = body->velocity();
}

void Amassados::onContact(Collider&, const std::string&) {
    const Rigidbody* body = object().getComponent<Rigidbody>();
    // A kinematic body, such as a car held by the workshop, feels no knocks.
    if (!body || body->isKinematic) return;
    // Across the ground only: landing from a kerb is no knock.
    Vec3 change = body->velocity() - stepVelocity_;
    change.y = 0;
    impacto(glm::length(change));
}

void Amassados::impacto(float change) {
    // Written as a negated comparison so that a NaN change is dropped too and never reaches the
    // store.
    if (!(change >= ImpactFrom)) return;
    ++batidas;
    // A change of 3 m/s shakes at 0.25, 6 at 0.5, and 12 or more at 1.
    const float strength = std::clamp(change / ShakeFull, 0.25f, 1.0f);
    for (CameraRig* rig : object().getComponentsInChildren<CameraRig>(true)) rig->shake(strength);
    if (!pecas) return;
    // The weakest hit that counts, 3 m/s, adds 0.02; one of 16.5 adds 13.5 / 27 + 0.02 = 0.52.
    // Hits add up until the sum stops at 1.
    dano = std::min(1.0f, dano + (change - ImpactFrom) / (ImpactFull - ImpactFrom) + 0.02f);
    store().setFloat(key(), dano);
    show();
}

// Rounded up, so a slight dent still costs something: with precoMaximo at 1500, dano 0.5 costs 750
// and 0.0001 costs 1.
int Amassados::preco() const { return int(std::ceil(dano * precoMaximo)); }

void Amassados::Reparar() {
    const int fee = preco();
    if (fee <= 0) return;
    if (!(DataGame::Result > float(fee))) {
        if (semDinheiro) semDinheiro->setActive(true);
        return;
    }
    DataGame::Result -= float(fee);
    dano = 0;
    // The store must be cleared along with dano, or the next load would bring the dents back.
    if (pecas) store().setFloat(key(), 0);
    if (semDinheiro) semDinheiro->setActive(false);
    show();
}

void Amassados::show() {
    // The notice goes with the workshop's panel, as the shops' do.
    if (semDinheiro && reparar && semDinheiro->activeSelf() && !reparar->object().activeInHierarchy()) semDinheiro->setActive(false);
    const int fee = preco();
    // The label is rebuilt only when the fee changes. shownFee_ starts at -1, which no fee equals,
    // so the first call always writes it.
    if (reparar && fee != shownFee_) {
        reparar->label = fee > 0 ? "Reparar (" + std::to_string(fee) + ")" : "Sem danos";
        reparar->setEnabled(fee > 0);
        shownFee_ = fee;
    }
    const BoxCollider* body = medida.x > 0 && medida.z > 0 ? object().getComponent<BoxCollider>() : nullptr;
    for (const ObjectRef& g : marcas) {
        SceneObject* group = g.get();
        if (!group) continue;
        // A body 2.2 wide with medida.x at 2 gives a stretch of 1.1. The scale is written only
        // when it differs, since this runs every frame.
        if (body && group->localScale() != Vec3(body->size.x / medida.x, 1, body->size.z / medida.z))
            group->setLocalScale({body->size.x / medida.x, 1, body->size.z / medida.z});
        const auto& kids = group->children();
        // Rounded up, so light damage shows at least one mark: 0.52 of 10 marks shows 6. The small
        // subtraction stops a product a hair above a whole number from adding one more, and dano 0
        // still gives 0.
        const int shown = int(std::ceil(dano * float(kids.size()) - 1e-4f));
        for (int k = 0; k < int(kids.size()); ++k)
            if (SceneObject* mark = kids[size_t(k)].get(); mark && mark->activeSelf() != (k < shown)) mark->setActive(k < shown);
    }
}

void Amassados::describe(ComponentType<Amassados>& type) {
    type.field("pecas", &Amassados::pecas).setOptional();
    type.field("marcas", &Amassados::marcas).setOptional();
    type.field("medida", &Amassados::medida).setOptional();
    type.field("reparar", &Amassados::reparar).setOptional();
    type.field("semDinheiro", &Amassados::semDinheiro).setOptional();
    type.field("precoMaximo", &Amassados::precoMaximo).setOptional();
    type.operation("Reparar", &Amassados::Reparar);
    type.check([](const Amassados& a, std::vector<FieldProblem>& problems) {
        if (!(a.precoMaximo >= 0)) problems.push_back({"precoMaximo", "must be 0 or more"});
    });
}
