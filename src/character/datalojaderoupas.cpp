// The clothing store's paging, the cap and helmet that exclude each other, and leaving.
#include "character/datalojaderoupas.h"

#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "state/DataGame.h"

#include <array>
#include <string>

namespace {

using Kind = datalojaderoupas::Kind;

// The order in which the start hook reads the keys and sair writes them.
constexpr std::array StoreOrder{Kind::Cap, Kind::Helmet, Kind::Glasses, Kind::Shirt, Kind::Shorts, Kind::Watch, Kind::Backpack};

// Takes both a null pointer, meaning the kind has no objects, and a reference that the scene left
// unset; either is skipped.
void setActive(ObjectRef* o, bool on) {
    if (o && *o) (*o)->setActive(on);
}

}  // namespace

// Gathers what differs between the kinds, so that paging, showing and saving can share one code
// path. The index is a reference to the static outfit field: writing it changes the outfit for
// every store, even through a const KindParts. The other pointers lead into this component and are
// valid only while it lives.
datalojaderoupas::KindParts datalojaderoupas::parts(Kind kind) {
    switch (kind) {
        case Kind::Helmet:
            return {capacete, quantidadecapacete, "capacetes", {&capaceteperson, &capaceteperson2}, &materialcapacete, &texturascapacete};
        case Kind::Glasses:
            return {oculos, quantidadeoculos, "oculo", {&oculosperson, &oculosperson2}, nullptr, nullptr};
        case Kind::Shirt:
            return {camisas, quantidadecamisas, "camisa", {nullptr, nullptr}, &materialcamisa, &texturascamisa};
        case Kind::Shorts:
            return {shorts, quantidadeshorts, "short", {nullptr, nullptr}, &materialshort, &texturasshort};
        case Kind::Watch:
            return {relogio, quantidaderelogio, "relogios", {&relogioperson, &relogioperson2}, &materialrelogio, &texturasrelogio};
        case Kind::Backpack:
            return {mochila, quantidademochila, "mochilas", {&mochilaperson, &mochilaperson2}, &materialmochila, &texturasmochila};
        // Leaves the switch for the return below it, which gives the function a result on every
        // path.
        case Kind::Cap:
            break;
    }
    return {bone, quantidadebone, "bones", {&boneperson, &boneperson2}, &materialbone, &texturaslbone};
}

void datalojaderoupas::showTexture(const KindParts& k) const {
    // Glasses have neither a material nor a texture list, so this test must stay ahead of the use
    // of k.textures, which is null for them.
    if (!k.material || !*k.material) return;
    // The load-time check makes every list reach its highest index; the index never leaves 0..highest.
    if (k.index >= 0 && size_t(k.index) < k.textures->size()) (*k.material)->setMainTexture((*k.textures)[size_t(k.index)]);
}

void datalojaderoupas::showObjects(const KindParts& k, bool on) {
    setActive(k.objects[0], on);
    setActive(k.objects[1], on);
}

void datalojaderoupas::onStart() {
    // All seven indexes are loaded before anything is shown. This overwrites the shared outfit, so
    // choices not yet saved by sair are replaced with the stored ones whenever a store starts.
    for (Kind kind : StoreOrder) {
        KindParts k = parts(kind);
        const int saved = store().getInt(k.key);
        // A save made with more variants than the scene now has starts that kind from 0
        // instead of reading past its list; the stored value itself is left alone.
        k.index = saved >= 0 && saved <= k.highest ? saved : 0;
    }
    // These four kinds have both a texture and objects. The texture is set even at index 0, where
    // the objects are hidden.
    for (Kind kind : {Kind::Backpack, Kind::Watch, Kind::Cap, Kind::Helmet}) {
        const KindParts k = parts(kind);
        showTexture(k);
        showObjects(k, k.index > 0);
    }
    // The shirt and shorts have no objects to hide, so index 0 simply shows their first texture.
    showTexture(parts(Kind::Shirt));
    showTexture(parts(Kind::Shorts));
    const KindParts glasses = parts(Kind::Glasses);
    showObjects(glasses, glasses.index > 0);
}

// Stops at the highest variant and does not wrap: with a highest index of 3, repeated calls give
// 1, 2, 3, 3.
void datalojaderoupas::proximo(Kind kind) {
    KindParts k = parts(kind);
    if (k.index < k.highest) {
        k.index += 1;
        // Needed for the step from 0 to 1, when the item goes from not worn to worn; the shirt and
        // shorts have no objects and skip it.
        if (k.objects[0]) showObjects(k, true);
        showTexture(k);
    }
    // The cap and the helmet cannot be worn together; the one taken off keeps its texture.
    // This happens even when paging changed nothing.
    const Kind other = kind == Kind::Cap ? Kind::Helmet : kind == Kind::Helmet ? Kind::Cap : kind;
    // True only for the cap and helmet. With the helmet at 2, paging the cap from 0 to 1 hides the
    // helmet on both models and sets its index to 0, so sair then stores it as not worn.
    if (other != kind) {
        KindParts o = parts(other);
        if (o.index > 0) {
            showObjects(o, false);
            o.index = 0;
        }
    }
}

// Stops at 0. From 1, a wearable kind gets texture 0 and both its objects are hidden; the shirt
// only changes texture.
void datalojaderoupas::anterior(Kind kind) {
    KindParts k = parts(kind);
    if (k.index > 0) {
        k.index -= 1;
        showTexture(k);
    }
    // Outside the block above, so a call that finds the index already at 0 hides the objects
    // again.
    if (k.objects[0] && k.index == 0) showObjects(k, false);
}

// The only place that writes the outfit to the store; until it runs, paging changes just the
// static fields and the models.
void datalojaderoupas::sair() {
    for (Kind kind : StoreOrder) {
        const KindParts k = parts(kind);
        store().setInt(k.key, k.index);
    }
    DataGame::Result -= LeavingFee;
}

void datalojaderoupas::describe(ComponentType<datalojaderoupas>& type) {
    using T = datalojaderoupas;
    type.field("quantidadecapacete", &T::quantidadecapacete);
    type.field("quantidadeoculos", &T::quantidadeoculos);
    type.field("quantidadecamisas", &T::quantidadecamisas);
    type.field("quantidadeshorts", &T::quantidadeshorts);
    type.field("quantidaderelogio", &T::quantidaderelogio);
    type.field("quantidademochila", &T::quantidademochila);
    type.field("quantidadebone", &T::quantidadebone);
    type.field("relogioperson", &T::relogioperson);
    type.field("mochilaperson", &T::mochilaperson);
    type.field("oculosperson", &T::oculosperson);
    type.field("capaceteperson", &T::capaceteperson);
    type.field("boneperson", &T::boneperson);
    type.field("relogioperson2", &T::relogioperson2);
    type.field("mochilaperson2", &T::mochilaperson2);
    type.field("oculosperson2", &T::oculosperson2);
    type.field("capaceteperson2", &T::capaceteperson2);
    type.field("boneperson2", &T::boneperson2);
    type.field("materialcamisa", &T::materialcamisa);
    type.field("materialshort", &T::materialshort);
    type.field("materialbone", &T::materialbone);
    type.field("materialcapacete", &T::materialcapacete);
    type.field("materialrelogio", &T::materialrelogio);
    type.field("materialmochila", &T::materialmochila);
    type.field("texturascamisa", &T::texturascamisa);
    type.field("texturasshort", &T::texturasshort);
    type.field("texturaslbone", &T::texturaslbone);
    type.field("texturascapacete", &T::texturascapacete);
    type.field("texturasrelogio", &T::texturasrelogio);
    type.field("texturasmochila", &T::texturasmochila);

    // These suffixes make the operation names, for example proximobone and anteriorbone. They are
    // not the store keys: the glasses are "oculos" here but are saved under "oculo".
    const std::pair<const char*, Kind> names[] = {{"capacete", Kind::Helmet}, {"oculos", Kind::Glasses}, {"camisa", Kind::Shirt},
                                                  {"short", Kind::Shorts},    {"relogio", Kind::Watch},  {"mochila", Kind::Backpack},
                                                  {"bone", Kind::Cap}};
    for (const auto& [name, part] : names) {
        const Kind kind = part;  // a structured binding cannot be captured before clang 16
        type.operation(std::string("proximo") + name, [kind](T& c) { c.proximo(kind); });
        type.operation(std::string("anterior") + name, [kind](T& c) { c.anterior(kind); });
    }
    type.operation("sair", &T::sair);

    // Collects every problem instead of stopping at the first, so one load reports them all.
    type.check([](const T& c, std::vector<FieldProblem>& problems) {
        const auto count = [&](const char* name, int highest) {
            if (highest < 0) problems.push_back({name, "must be 0 or more (the highest variant index)"});
        };
        count("quantidadecapacete", c.quantidadecapacete);
        count("quantidadeoculos", c.quantidadeoculos);
        count("quantidadecamisas", c.quantidadecamisas);
        count("quantidadeshorts", c.quantidadeshorts);
        count("quantidaderelogio", c.quantidaderelogio);
        count("quantidademochila", c.quantidademochila);
        count("quantidadebone", c.quantidadebone);
        // A negative highest index is skipped because count has already reported it, and
        // converting it to size_t would give a huge number. Indexes start at 0, so a highest index
        // of 3 needs 4 entries and a list of 3 is reported.
        const auto textures = [&](const char* name, size_t have, int highest, const char* countName) {
            if (highest >= 0 && have < size_t(highest) + 1)
                problems.push_back({name, "has " + std::to_string(have) + " entries; " + countName + " is " + std::to_string(highest) +
                                              ", so at least " + std::to_string(highest + 1) + " are needed"});
        };
        // Six lists for seven kinds: the glasses have no textures to check.
        textures("texturascamisa", c.texturascamisa.size(), c.quantidadecamisas, "quantidadecamisas");
        textures("texturasshort", c.texturasshort.size(), c.quantidadeshorts, "quantidadeshorts");
        textures("texturaslbone", c.texturaslbone.size(), c.quantidadebone, "quantidadebone");
        textures("texturascapacete", c.texturascapacete.size(), c.quantidadecapacete, "quantidadecapacete");
        textures("texturasrelogio", c.texturasrelogio.size(), c.quantidaderelogio, "quantidaderelogio");
        textures("texturasmochila", c.texturasmochila.size(), c.quantidademochila, "quantidademochila");
    });
}
