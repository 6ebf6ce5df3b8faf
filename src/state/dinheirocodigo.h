// A money-code field with its own button: a matching code adds 100000; the field is cleared
// after every attempt. The accepted code is a setting ("moneyCode") unless the scene gives one.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

#include <string>

class dinheirocodigo : public Component {
public:
    // Scene-configured.
    Ref<InputField> codigo;
    Ref<Button> gerar;
    // The accepted code. A secret: never logged or shown.
    std::string cdg;

    dinheirocodigo();
    void gerarcodigo();

    static void describe(ComponentType<dinheirocodigo>& type);

protected:
    void onCreate() override;
    void onStart() override;
};
