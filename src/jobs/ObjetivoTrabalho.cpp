// The job objective line and the completion notice.
#include "jobs/ObjetivoTrabalho.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

#include <cmath>

namespace {

// Builds the HUD text by polling the jobs. Each frame onFrame compares the paid rounds with those
// in seen to raise a notice, then takes the step from currentStep and adds the distance from the
// object vehicleInUse finds. The jobs are not called back or changed, so a job that shows the
// wrong zone also gives the wrong line. onStart has to fill seen first, as newPay treats a
// difference as a new pay.
std::string nameAt(const std::vector<std::string>& names, int index) {
    if (index >= 0 && size_t(index) < names.size() && !names[size_t(index)].empty()) return names[size_t(index)];
    return "o destino";
}

// An unset reference counts as not shown, so callers need no null check of their own.
bool shownSelf(const ObjectRef& o) { return o && o->activeInHierarchy(); }

}  // namespace

std::string ObjetivoTrabalho::distanceText(float metres) {
    // The test is negated so that NaN, which fails every comparison, becomes 0 along with negative
    // values.
    if (!(metres >= 0)) metres = 0;
    // Tenths of a kilometre from 995 m on, so 999 m reads "1,0 km" rather than "1000 m".
    if (metres < 995) return std::to_string(int(std::lround(metres / 10)) * 10) + " m";
    // Working in whole tenths avoids float formatting: 1240 m gives 12 and reads "1,2 km", and 995
    // m gives 10 and reads "1,0 km".
    const long tenths = std::lround(metres / 100);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " km";
}

// The order of the tests is the priority: the first shown zone wins, even when a later job also
// shows one.
std::optional<ObjetivoTrabalho::Step> ObjetivoTrabalho::currentStep() const {
    if (frete && Trabalho::condicaocarretinhatrabalho) {
        const Trabalho& f = *frete;
        // A negative job would become a huge value here and fail the size test in name, giving "o
        // destino".
        const auto t = size_t(Trabalho::trabalhoatual);
        const auto name = [&](const std::vector<std::string>& names) { return t < names.size() ? names[t] : std::string("o destino"); };
        if (shownSelf(f.cuboengatar)) return Step{"Busque a carga em " + name(f.ondevaibuscar), f.cuboengatar};
        if (shownSelf(f.cubocompletarentrega)) return Step{"Leve a carga até " + name(f.ondevailevar), f.cubocompletarentrega};
    }
    if (entregas) {
        const Trabalhomoto& m = *entregas;
        if (shownSelf(m.cuboentrega)) return Step{"Entregue o pedido em " + nameAt(lugaresentregamoto, m.deliveryPlace()), m.cuboentrega};
        if (shownSelf(m.cubotrabalhar))
            return Step{"Busque o pedido em " + nameAt(lugaresbuscarmoto, Trabalhomoto::pickUpPlace()), m.cubotrabalhar};
    }
    if (corridas) {
        const UBRETAXI& r = *corridas;
        if (shownSelf(r.cuboentregarcliente))
            return Step{"Leve o passageiro até " + nameAt(lugarescorridas, r.dropOffPlace()), r.cuboentregarcliente};
        if (shownSelf(r.cubopegarcliente))
            return Step{"Busque o passageiro em " + nameAt(lugarescorridas, r.pickUpPlace()), r.cubopegarcliente};
    }
    // The gas job counts as running only while this object is shown; from then on it yields a step
    // whether or not the delivery zone is up.
    if (gas && shownSelf(gas->cenasaveirogaz)) {
        const trabalhogas& g = *gas;
        // deliveriesMade counts finished ones, so the one under way is that plus one: after 2
        // deliveries the line says 3.
        if (shownSelf(g.cubodaentrega))
            return Step{"Entregue o gás em " + nameAt(lugaresgas, g.entrega) + " (" + std::to_string(g.deliveriesMade() + 1) + " de " +
                            std::to_string(trabalhogas::Cylinders) + ")",
                        g.cubodaentrega};
        // The load is delivered: back to the depot for the next.
        return Step{"Volte para carregar em " + (deposito.empty() ? std::string("o depósito") : deposito), g.posicaoinicialcarro};
    }
    return std::nullopt;
}

ObjectRef ObjetivoTrabalho::vehicleInUse() const {
    for (const ObjectRef& o : jogador) {
        if (!shownSelf(o)) continue;
        const VehicleController* v = o->getComponent<VehicleController>();
        if (!v || v->takesInput()) return o;
    }
    return {};
}

// An unset job keeps its 0 in each count, so it never differs from seen; newPay relies on this
// when it uses the job pointers unchecked.
ObjetivoTrabalho::Counts ObjetivoTrabalho::paidNow() const {
    Counts c;
    if (frete) c.frete = frete->paidRounds();
    if (entregas) c.entregas = entregas->paidRounds();
    if (corridas) c.corridas = corridas->paidRounds();
    if (gas) c.gas = gas->paidRounds();
    return c;
}

// At most one notice comes out per frame; if two jobs pay in the same frame, the earlier test
// wins.
std::optional<std::string> ObjetivoTrabalho::newPay(const Counts& now) const {
    if (now.frete != seen.frete) {
        // finalizarfrete leaves trabalhoatual alone, so until the next draw it still names the job
        // just paid.
        const auto t = size_t(Trabalho::trabalhoatual);
        const int pay = t < frete->valoresfretes.size() ? frete->valoresfretes[t] : 0;
        return "Frete concluído: você ganhou " + formatInt(pay);
    }
    if (now.entregas != seen.entregas) return "Entrega concluída: você ganhou " + formatInt(entregas->valorentregas);
    if (now.corridas != seen.corridas) return "Corrida concluída: você ganhou " + formatInt(corridas->recompensalitecoins);
    if (now.gas != seen.gas) {
        const std::string pay = "você ganhou " + formatInt(gas->valorporentrega);
        return gas->deliveriesMade() == 0 ? "Carga toda entregue: " + pay : "Gás entregue: " + pay;
    }
    return std::nullopt;
}

void ObjetivoTrabalho::onStart() {
    // Rounds paid before this point become the baseline and raise no notice.
    seen = paidNow();
    if (aviso) aviso->object().setActive(false);
}

void ObjetivoTrabalho::onFrame() {
    const Counts now = paidNow();
    // A pay during a running notice replaces its text and restarts the full duracaoaviso.
    if (const auto notice = newPay(now); notice && aviso) {
        aviso->text = *notice;
        aviso->object().setActive(true);
        noticeLeft = duracaoaviso;
    } else if (noticeLeft > 0) {
        noticeLeft -= deltaTime();
        if (noticeLeft <= 0 && aviso) aviso->object().setActive(false);
    }
    // This must stay ahead of the early returns below, or the same pay would count as new on every
    // frame without a step.
    seen = now;

    if (!texto) return;
    const auto step = currentStep();
    texto->object().setActive(step.has_value());
    if (!step) return;
    std::string line = step->what;
    if (const ObjectRef from = vehicleInUse(); from && step->where) {
        // Only x and z count, so a difference in height adds nothing: 300 m by 400 m reads "500
        // m".
        const Vec3 d = step->where->position() - from->position();
        line += " \xE2\x80\x94 " + distanceText(std::sqrt(d.x * d.x + d.z * d.z));
    }
    // The label is written only when the step or the rounded distance has changed.
    if (texto->text != line) texto->text = line;
}

void ObjetivoTrabalho::describe(ComponentType<ObjetivoTrabalho>& type) {
    using O = ObjetivoTrabalho;
    type.field("texto", &O::texto);
    type.field("aviso", &O::aviso);
    type.field("duracaoaviso", &O::duracaoaviso).setOptional();
    type.field("jogador", &O::jogador);
    // The jobs may be left out because currentStep and paidNow test each one before use.
    type.field("frete", &O::frete).setOptional();
    type.field("entregas", &O::entregas).setOptional();
    type.field("corridas", &O::corridas).setOptional();
    type.field("gas", &O::gas).setOptional();
    type.field("lugaresbuscarmoto", &O::lugaresbuscarmoto).setOptional();
    type.field("lugaresentregamoto", &O::lugaresentregamoto).setOptional();
    type.field("lugarescorridas", &O::lugarescorridas).setOptional();
    type.field("lugaresgas", &O::lugaresgas).setOptional();
    type.field("deposito", &O::deposito).setOptional();
}
