// A motorbike's parts: the variants of its five part kinds and the progress-store keys that
// hold the chosen variant of each. Data only; the motorbike workshop pages and stores them.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>
#include <vector>

class pecasmoto : public Component {
public:
    // Scene-configured.
    std::vector<ObjectRef> descargas;
    std::vector<ObjectRef> retrovisores;
    std::vector<ObjectRef> rabeta;
    std::vector<ObjectRef> ferrostras;
    std::vector<ObjectRef> ferrofrente;
    std::string descarga;
    std::string retrovisor;
    std::string rabetas;
    std::string ferrotras;
    std::string ferrosfrente;

    static void describe(ComponentType<pecasmoto>& type);
};
