// A place's name.
#include "navigation/NomeLocal.h"

void NomeLocal::describe(ComponentType<NomeLocal>& type) { type.field("nome", &NomeLocal::nome); }
