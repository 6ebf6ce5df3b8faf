// The motorbike parts workshop: finds the motorbike's parts, restores the stored choices,
// and pages the five part kinds with a next and a previous button each, storing every change
// at once. It is free: money is never read or changed.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "workshop/pecasmoto.h"

#include <string>
#include <vector>

class oficinamoto : public Component {
public:
    // Found by the start hook: the first motorbike parts record among the active objects.
    Ref<pecasmoto> moto;

    // Scene-configured: the highest index of each kind (at most its parts minus one) and
    // the next and previous buttons.
    int maximorabeta = 0;
    int maximodescarga = 0;
    int maximoferrotras = 0;
    int maximoferrofrente = 0;
    int maximoretrovisor = 0;
    Ref<Button> proximorabeta, anteriorrabeta;
    Ref<Button> proximodescarga, anteriordescarga;
    Ref<Button> proximoretrovisor, anteriorretrovisor;
    Ref<Button> proximoferrofrente, anteriorferrofrente;
    Ref<Button> proximoferrotras, anteriorferrotras;

    static void describe(ComponentType<oficinamoto>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    // One part kind: its index and maximum here, its parts and key on the motorbike, its buttons.
    struct Kind {
        const char* parts_name;
        int oficinamoto::*index;
        int oficinamoto::*maximum;
        std::vector<ObjectRef> pecasmoto::*parts;
        std::string pecasmoto::*key;
        Ref<Button> oficinamoto::*next;
        Ref<Button> oficinamoto::*previous;
    };
    static const Kind Tail, Exhaust, Mirrors, FrontBar, RearBar;

    int rabetaatual = 0;
    int descargaatual = 0;
    int retrovisoratual = 0;
    int ferrofrenteatual = 0;
    int ferrotrasatual = 0;

    void passarrabeta();
    void voltarrabeta();
    void passardescarga();
    void voltardescarga();
    void passarretrovisor();
    void voltarretrovisor();
    void passarferrofrente();
    void voltarferrofrente();
    void passarferrotras();
    void voltarferrotras();

    // Next and previous for any kind: the ten operations above are these two.
    void passar(const Kind& kind);
    void voltar(const Kind& kind);
    void show(const Kind& kind);
    void storeChoice(const Kind& kind);
    void warnAboutMissingParts(const Kind& kind) const;
};
