// The speaker-texture pager: pages the texture of the speakers' material, free of charge,
// and shows its panel only while the speaker object that carries the texture is shown.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <vector>

class mudartexturas : public Component {
public:
    // Scene-configured.
    MaterialRef materialmudar;
    std::vector<TextureRef> texturas;
    Ref<Button> proximo;
    Ref<Button> anterior;
    ObjectRef paneltextura;
    ObjectRef somdatextura;
    // The highest texture index paging reaches.
    int quantidadetexturas = 0;
    Ref<TextLabel> mostrartexturaatual;

    void Proximo();
    void Anterior();

    static void describe(ComponentType<mudartexturas>& type);

protected:
    void onStart() override;
    void onFrame() override;
};
