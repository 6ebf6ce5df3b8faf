// The appearance shop's start, its copy of the mannequin, paging and leaving.
#include "character/lojaroupa.h"

#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"

#include <string>

namespace {

// Keeps the character's look in step with a mannequin. At start the saved texture indices and worn
// flags come from the progress store, and the flags switch on the mannequin's items. From then on
// every frame reads the mannequin back, so the flags follow its items and not the reverse. The
// paging methods only move an index, which the next frame turns into a texture. Choices reach the
// store only through sair.
void activateIfWorn(const ObjectRef& item, int flag) {
    // Anything but 1 leaves the mannequin as the scene has it.
    if (flag == 1 && item) item->setActive(true);
}

// The mannequin's item decides whether the character wears the first of its matching list.
void copyItem(const ObjectRef& mannequin, const std::vector<ObjectRef>& worn, int& flag) {
    // An unset mannequin item counts as not worn, so the character's item is hidden and the flag
    // becomes 0.
    const bool on = mannequin && mannequin->activeSelf();
    if (!worn.empty() && worn.front()) worn.front()->setActive(on);
    flag = on ? 1 : 0;
}

void showTexture(const MaterialRef& material, const std::vector<TextureRef>& textures, int index) {
    // Checked against the list itself, because the configured count is a separate field. An index
    // out of range leaves the material's present texture in place.
    if (material && index >= 0 && size_t(index) < textures.size()) material->setMainTexture(textures[size_t(index)]);
}

// A saved index the scene's list no longer reaches (the list was shortened after saving)
// starts from the first texture instead of reading past the list.
int savedIndex(const ProgressStore& store, const char* key, int count) {
    // With a count of 4, a saved 3 is kept, while 4 or -1 gives 0.
    const int v = store.getInt(key);
    return v >= 0 && v < count ? v : 0;
}

}  // namespace

// The saved flags must reach the mannequin here, before the first frame, because onFrame
// overwrites them from the mannequin's active flags.
void lojaroupa::onStart() {
    indexshort = savedIndex(store(), "shortperson", quantidadetexturashort);
    indexcamisa = savedIndex(store(), "camisaperson", quantidadedetexturacamisa);
    barba1 = store().getInt("barbaperson");
    penteado1 = store().getInt("penteadoperson");
    oculos1 = store().getInt("oculosperson");
    bigode1 = store().getInt("bigodeperson");
    activateIfWorn(bigodemanequim, bigode1);
    activateIfWorn(oculosmanequim, oculos1);
    activateIfWorn(barbamanequim, barba1);
    activateIfWorn(penteadomanequim, penteado1);
}

// Applies the choice anew each frame, so paging and changes to the mannequin need no notification
// of their own.
void lojaroupa::onFrame() {
    showTexture(materialcamisa, texturascamisa, indexcamisa);
    showTexture(materialshort, texturasshort, indexshort);
    copyItem(penteadomanequim, penteado, penteado1);
    copyItem(barbamanequim, Barbas, barba1);
    copyItem(bigodemanequim, bigodes, bigode1);
    copyItem(oculosmanequim, oculos, oculos1);
}

// Stops at the last texture without wrapping: with a count of 3 the index goes 0, 1, 2 and stays
// at 2.
void lojaroupa::proximoshort() {
    if (indexshort < quantidadetexturashort - 1) indexshort += 1;
}

void lojaroupa::anteriorshort() {
    if (indexshort > 0) indexshort -= 1;
}

void lojaroupa::proximocamisa() {
    if (indexcamisa < quantidadedetexturacamisa - 1) indexcamisa += 1;
}

void lojaroupa::anteriorcamisa() {
    if (indexcamisa > 0) indexcamisa -= 1;
}

// The flags written are those the latest onFrame copied, so a mannequin item switched since then
// is not yet in them.
void lojaroupa::sair() {
    store().setInt("camisaperson", indexcamisa);
    store().setInt("shortperson", indexshort);
    store().setInt("bigodeperson", bigode1);
    store().setInt("oculosperson", oculos1);
    store().setInt("barbaperson", barba1);
    store().setInt("penteadoperson", penteado1);
}

void lojaroupa::describe(ComponentType<lojaroupa>& type) {
    using T = lojaroupa;
    type.field("penteadomanequim", &T::penteadomanequim);
    type.field("barbamanequim", &T::barbamanequim);
    type.field("bigodemanequim", &T::bigodemanequim);
    type.field("oculosmanequim", &T::oculosmanequim);
    type.field("Barbas", &T::Barbas).atLeast(1);
    type.field("bigodes", &T::bigodes).atLeast(1);
    type.field("penteado", &T::penteado).atLeast(1);
    type.field("oculos", &T::oculos).atLeast(1);
    // The flags and indices may be left out of the scene, since onStart replaces them from the
    // store.
    type.field("barba1", &T::barba1).setOptional();
    type.field("bigode1", &T::bigode1).setOptional();
    type.field("penteado1", &T::penteado1).setOptional();
    type.field("oculos1", &T::oculos1).setOptional();
    type.field("indexshort", &T::indexshort).setOptional();
    type.field("materialshort", &T::materialshort);
    type.field("texturasshort", &T::texturasshort);
    type.field("quantidadetexturashort", &T::quantidadetexturashort);
    type.field("indexcamisa", &T::indexcamisa).setOptional();
    type.field("materialcamisa", &T::materialcamisa);
    type.field("texturascamisa", &T::texturascamisa);
    type.field("quantidadedetexturacamisa", &T::quantidadedetexturacamisa);
    type.operation("proximoshort", &T::proximoshort);
    type.operation("anteriorshort", &T::anteriorshort);
    type.operation("proximocamisa", &T::proximocamisa);
    type.operation("anteriorcamisa", &T::anteriorcamisa);
    type.operation("sair", &T::sair);
    type.check([](const T& c, std::vector<FieldProblem>& problems) {
        const auto list = [&](const char* countName, int count, const char* listName, size_t have) {
            if (count < 1) {
                problems.push_back({countName, "must be 1 or more: the frame hook always shows one texture"});
            } else if (have < size_t(count)) {
                problems.push_back({listName, "has " + std::to_string(have) + " entries; " + countName + " is " + std::to_string(count) +
                                                  ", so at least " + std::to_string(count) + " are needed"});
            }
        };
        // A count of 5 with 3 textures is reported against the list. A longer list passes, but
        // paging never reaches the extra entries.
        list("quantidadetexturashort", c.quantidadetexturashort, "texturasshort", c.texturasshort.size());
        list("quantidadedetexturacamisa", c.quantidadedetexturacamisa, "texturascamisa", c.texturascamisa.size());
    });
}
