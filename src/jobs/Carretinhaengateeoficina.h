// The leisure trailer of the workshop: pages through its load kinds, hitches it (with the
// chosen load) to the current car and unhitches it, and switches to the customising view.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <optional>
#include <vector>

class Carretinhaengateeoficina : public Component {
public:
    // Scene-configured.
    std::vector<ObjectRef> Cargas;
    ObjectRef Cameraoficina;
    ObjectRef carretinhaloja;
    ObjectRef canvascustomizar;
    ObjectRef cuboreceberengate;
    // Also moved by the paging operations.
    int indexcargas = 0;
    int quantidadecargas = 0;
    std::vector<ObjectRef> carretinhas;
    std::vector<ObjectRef> cargas0;
    std::vector<ObjectRef> cargas1;
    std::vector<ObjectRef> cargas2;
    std::vector<ObjectRef> DRVCameras;
    std::vector<ObjectRef> DRVCanvas;

    // The leisure trailer is hitched. Never stored.
    inline static bool condicaocarretinhapasseio = false;

    // Every car that can be current (selecao0 ... selecao11) needs its own trailer objects.
    static constexpr size_t PerCarEntries = 12;

    void Anterior();
    void Proximo();
    void Engatar();
    void desengatar();
    void Customizar();
    void sairCustomizar();

    static void describe(ComponentType<Carretinhaengateeoficina>& type);

protected:
    void onFrame() override;

private:
    std::optional<size_t> car(const char* operation) const;
    void showLoad(size_t car);
};
