// The clothing store: pages through seven kinds of wearable item, dresses both character
// models at once, and saves the outfit (for a fee of 500) when the player leaves.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"

#include <vector>

class datalojaderoupas : public Component {
public:
    // Scene-configured: the highest variant index of each kind.
    int quantidadecapacete = 0;
    int quantidadeoculos = 0;
    int quantidadecamisas = 0;
    int quantidadeshorts = 0;
    int quantidaderelogio = 0;
    int quantidademochila = 0;
    int quantidadebone = 0;
    // The items worn by the first character model, then by the second.
    ObjectRef relogioperson, mochilaperson, oculosperson, capaceteperson, boneperson;
    ObjectRef relogioperson2, mochilaperson2, oculosperson2, capaceteperson2, boneperson2;
    // One material per textured kind, shared by both models.
    MaterialRef materialcamisa, materialshort, materialbone, materialcapacete, materialrelogio, materialmochila;
    // Each kind's textures, by variant index.
    std::vector<TextureRef> texturascamisa, texturasshort, texturaslbone, texturascapacete, texturasrelogio, texturasmochila;

    // The outfit, shared by every store for the whole run. For the helmet, glasses, watch,
    // backpack and cap 0 means not worn; for the shirt and shorts 0 is a variant like any other.
    inline static int capacete = 0;
    inline static int oculos = 0;
    inline static int camisas = 0;
    inline static int shorts = 0;
    inline static int relogio = 0;
    inline static int mochila = 0;
    inline static int bone = 0;

    enum class Kind { Helmet, Glasses, Shirt, Shorts, Watch, Backpack, Cap };
    // proximocapacete ... proximobone are registered on this.
    void proximo(Kind kind);
    // anteriorcapacete ... anteriorbone are registered on this.
    void anterior(Kind kind);
    void sair();

    // The fee for leaving the store, charged whatever the money.
    static constexpr float LeavingFee = 500;

    static void describe(ComponentType<datalojaderoupas>& type);

protected:
    void onStart() override;

private:
    struct KindParts {
        int& index;
        int highest;
        const char* key;
        ObjectRef* objects[2];        // null for a kind without objects
        const MaterialRef* material;  // null for a kind without textures
        const std::vector<TextureRef>* textures;
    };
    KindParts parts(Kind kind);
    void showTexture(const KindParts& k) const;
    static void showObjects(const KindParts& k, bool on);
};
