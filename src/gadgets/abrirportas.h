// A door (or bonnet, or boot lid) that swings open and shut when its button is pressed.
#pragma once
#include "gadgets/SwingingPart.h"

class abrirportas : public SwingingPart {
public:
    static void describe(ComponentType<abrirportas>& type);
};
