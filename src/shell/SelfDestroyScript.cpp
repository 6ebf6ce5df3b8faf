// Self-removing objects.
#include "shell/SelfDestroyScript.h"

#include "platform/core/Engine.h"

// Schedules the removal once at start, so no per-frame countdown is needed.
void SelfDestroyScript::onStart() { engine().destroy(objectRef(), LifetimeSeconds); }
