// Door registration; the swing itself is SwingingPart's.
#include "gadgets/abrirportas.h"

void abrirportas::describe(ComponentType<abrirportas>& type) { describeSwing(type); }
