// The freight job.
#include "jobs/Trabalho.h"

void Trabalho::describe(ComponentType<Trabalho>&) {}
