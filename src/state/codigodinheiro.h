// A money-code panel: a matching code adds 900000; the panel closes after every attempt.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/InputField.h"

#include <string>

class codigodinheiro : public Component {
public:
    // Scene-configured.
    std::string codigo;
    Ref<InputField> texto;
    ObjectRef canvas;

    void gerarcodigo();

    static void describe(ComponentType<codigodinheiro>& type);

protected:
    void onCreate() override;
};
