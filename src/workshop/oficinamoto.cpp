// Restoring, paging and storing the motorbike's parts.
#include "workshop/oficinamoto.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"
#include "workshop/PartVariants.h"

// Pages through the variants of five motorbike part kinds, with one index for each kind. A kind is
// a table of member pointers, so the same few functions serve all five. At start the indices are
// read from the progress store and shown, and then the buttons are bound; a press moves an index,
// switches the visible part and writes the store. The frame hook changes nothing but the buttons,
// hiding those with nowhere left to page. All of it needs the pecasmoto found at start: without
// one, no button is bound.
const oficinamoto::Kind oficinamoto::Tail{"rabeta",
                                          &oficinamoto::rabetaatual,
                                          &oficinamoto::maximorabeta,
                                          &pecasmoto::rabeta,
                                          &pecasmoto::rabetas,
                                          &oficinamoto::proximorabeta,
                                          &oficinamoto::anteriorrabeta};
// Entries are matched by position. Index and maximum share a type, as do next and previous, so
// swapping either pair would still compile. Here the plural descargas is the list of parts and
// descarga the store key, whereas for Tail the singular rabeta is the list.
const oficinamoto::Kind oficinamoto::Exhaust{
    "descargas",          &oficinamoto::descargaatual,   &oficinamoto::maximodescarga,  &pecasmoto::descargas,
    &pecasmoto::descarga, &oficinamoto::proximodescarga, &oficinamoto::anteriordescarga};
const oficinamoto::Kind oficinamoto::Mirrors{
    "retrovisores",         &oficinamoto::retrovisoratual,   &oficinamoto::maximoretrovisor,  &pecasmoto::retrovisores,
    &pecasmoto::retrovisor, &oficinamoto::proximoretrovisor, &oficinamoto::anteriorretrovisor};
const oficinamoto::Kind oficinamoto::FrontBar{"ferrofrente",
                                              &oficinamoto::ferrofrenteatual,
                                              &oficinamoto::maximoferrofrente,
                                              &pecasmoto::ferrofrente,
                                              &pecasmoto::ferrosfrente,
                                              &oficinamoto::proximoferrofrente,
                                              &oficinamoto::anteriorferrofrente};
const oficinamoto::Kind oficinamoto::RearBar{
    "ferrostras",          &oficinamoto::ferrotrasatual,   &oficinamoto::maximoferrotras,  &pecasmoto::ferrostras,
    &pecasmoto::ferrotras, &oficinamoto::proximoferrotras, &oficinamoto::anteriorferrotras};

void oficinamoto::onStart() {
    moto = engine().findComponent<pecasmoto>();
    if (!moto) {
        logError(workshop::where(*this) + "no pecasmoto among the scene's active objects; the motorbike workshop does nothing");
        return;
    }
    // Restored in this order; the buttons below are bound in the kinds' own order.
    for (const Kind* kind : {&Tail, &Exhaust, &Mirrors, &RearBar, &FrontBar}) {
        warnAboutMissingParts(*kind);
        // The stored number is taken without clamping; show() decides what to display for an index
        // beyond the parts and leaves the index itself alone.
        this->*kind->index = store().getInt((*moto).*kind->key);
        show(*kind);
    }
    // Bound after the moto check and the restore, so no press reaches passar() or voltar() when
    // start gave up, and none pages from an index not yet loaded.
    proximorabeta->addListener(*this, [this] { passarrabeta(); });
    anteriorrabeta->addListener(*this, [this] { voltarrabeta(); });
    proximodescarga->addListener(*this, [this] { passardescarga(); });
    anteriordescarga->addListener(*this, [this] { voltardescarga(); });
    proximoretrovisor->addListener(*this, [this] { passarretrovisor(); });
    anteriorretrovisor->addListener(*this, [this] { voltarretrovisor(); });
    proximoferrofrente->addListener(*this, [this] { passarferrofrente(); });
    anteriorferrofrente->addListener(*this, [this] { voltarferrofrente(); });
    proximoferrotras->addListener(*this, [this] { passarferrotras(); });
    anteriorferrotras->addListener(*this, [this] { voltarferrotras(); });
}

// Button visibility is worked out from the index on each frame, so paging does not have to update
// it. With a maximum of 3, index 0 hides previous, 1 and 2 show both, and 3 hides next; a maximum
// of 0 hides both.
void oficinamoto::onFrame() {
    if (!moto) return;
    for (const Kind* kind : {&Tail, &Exhaust, &Mirrors, &RearBar, &FrontBar}) {
        const int i = this->*kind->index;
        (this->*kind->next)->object().setActive(i != this->*kind->maximum);
        (this->*kind->previous)->object().setActive(i != 0);
    }
}

void oficinamoto::passarrabeta() { passar(Tail); }
void oficinamoto::voltarrabeta() { voltar(Tail); }
void oficinamoto::passardescarga() { passar(Exhaust); }
void oficinamoto::voltardescarga() { voltar(Exhaust); }
void oficinamoto::passarretrovisor() { passar(Mirrors); }
void oficinamoto::voltarretrovisor() { voltar(Mirrors); }
void oficinamoto::passarferrofrente() { passar(FrontBar); }
void oficinamoto::voltarferrofrente() { voltar(FrontBar); }
void oficinamoto::passarferrotras() { passar(RearBar); }
void oficinamoto::voltarferrotras() { voltar(RearBar); }

void oficinamoto::passar(const Kind& kind) {
    int& i = this->*kind.index;
    // With a maximum of 3, index 2 becomes 3 and stays 3 on the next press.
    if (i < this->*kind.maximum) i += 1;
    show(kind);
    storeChoice(kind);
}

void oficinamoto::voltar(const Kind& kind) {
    int& i = this->*kind.index;
    // Stops at 0 instead of wrapping round to the maximum.
    if (i > 0) i -= 1;
    show(kind);
    storeChoice(kind);
}

void oficinamoto::show(const Kind& kind) {
    const std::vector<ObjectRef>& parts = (*moto).*kind.parts;
    // All parts go off before one goes on, so a part left visible by the scene or the last press
    // cannot stay beside the new choice. Empty references are skipped.
    for (const ObjectRef& part : parts)
        if (SceneObject* o = part.get()) o->setActive(false);
    // A stored index beyond the parts (the scene lost some since) shows variant 0.
    if (SceneObject* o = workshop::entryAt(parts, workshop::shownVariant(this->*kind.index, parts.size()))) o->setActive(true);
}

// Every press is stored at once, also when the index did not move.
void oficinamoto::storeChoice(const Kind& kind) { store().setInt((*moto).*kind.key, this->*kind.index); }

void oficinamoto::warnAboutMissingParts(const Kind& kind) const {
    const size_t parts = ((*moto).*kind.parts).size();
    const int maximum = this->*kind.maximum;
    // Indices count from 0, so a maximum of 3 needs 4 parts; with 3 parts, 4 > 3 logs the warning.
    // Parts above the maximum give none.
    if (size_t(maximum) + 1 > parts)
        logWarning(workshop::where(*this) + "pages up to variant " + std::to_string(maximum) + " but " + moto->object().path() + " has " +
                   std::to_string(parts) + " " + kind.parts_name + "; variant 0 is shown beyond them");
}

// The current indices are not registered, as they come from the progress store and not from the
// scene.
void oficinamoto::describe(ComponentType<oficinamoto>& type) {
    type.field("maximorabeta", &oficinamoto::maximorabeta);
    type.field("maximodescarga", &oficinamoto::maximodescarga);
    type.field("maximoferrotras", &oficinamoto::maximoferrotras);
    type.field("maximoferrofrente", &oficinamoto::maximoferrofrente);
    type.field("maximoretrovisor", &oficinamoto::maximoretrovisor);
    type.field("proximorabeta", &oficinamoto::proximorabeta);
    type.field("anteriorrabeta", &oficinamoto::anteriorrabeta);
    type.field("proximodescarga", &oficinamoto::proximodescarga);
    type.field("anteriordescarga", &oficinamoto::anteriordescarga);
    type.field("proximoretrovisor", &oficinamoto::proximoretrovisor);
    type.field("anteriorretrovisor", &oficinamoto::anteriorretrovisor);
    type.field("proximoferrofrente", &oficinamoto::proximoferrofrente);
    type.field("anteriorferrofrente", &oficinamoto::anteriorferrofrente);
    type.field("proximoferrotras", &oficinamoto::proximoferrotras);
    type.field("anteriorferrotras", &oficinamoto::anteriorferrotras);
    // Goes through all five maxima instead of stopping at the first bad one, so each gets its own
    // problem entry. Zero passes: it means a single variant.
    type.check([](const oficinamoto& c, std::vector<FieldProblem>& problems) {
        const std::pair<const char*, int> maxima[] = {{"maximorabeta", c.maximorabeta},
                                                      {"maximodescarga", c.maximodescarga},
                                                      {"maximoferrotras", c.maximoferrotras},
                                                      {"maximoferrofrente", c.maximoferrofrente},
                                                      {"maximoretrovisor", c.maximoretrovisor}};
        for (const auto& [field, m] : maxima)
            if (m < 0) problems.push_back({field, "must be 0 or more (the highest variant paging reaches)"});
    });
}
