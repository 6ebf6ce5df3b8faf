// The appearance shop: pages the character's shorts and shirt textures, copies the
// mannequin's hairstyle, beard, moustache and glasses onto the character every frame, and
// saves the choice when the player leaves.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"

#include <vector>

class lojaroupa : public Component {
public:
    // Scene-configured: the mannequin's items, whose active flags are the player's choice.
    ObjectRef penteadomanequim, barbamanequim, bigodemanequim, oculosmanequim;
    // The character's items; only the first of each list is worn.
    std::vector<ObjectRef> Barbas, bigodes, penteado, oculos;
    // 1 when the beard, moustache, hairstyle or glasses is worn, else 0.
    int barba1 = 0, bigode1 = 0, penteado1 = 0, oculos1 = 0;
    int indexshort = 0;
    MaterialRef materialshort;
    std::vector<TextureRef> texturasshort;
    // The number of shorts textures; indexshort runs from 0 to this number - 1.
    int quantidadetexturashort = 1;
    int indexcamisa = 0;
    MaterialRef materialcamisa;
    std::vector<TextureRef> texturascamisa;
    // The number of shirt textures; indexcamisa runs from 0 to this number - 1.
    int quantidadedetexturacamisa = 1;

    void proximoshort();
    void anteriorshort();
    void proximocamisa();
    void anteriorcamisa();
    void sair();

    static void describe(ComponentType<lojaroupa>& type);

protected:
    void onStart() override;
    void onFrame() override;
};
