// Quitting the app.
#include "shell/ApplicationManager.h"

#include "platform/services/Application.h"

// Hands the quit to the engine's Application; describe registers it under the name "Quit".
void ApplicationManager::Quit() { Application::of(engine()).quit(); }

void ApplicationManager::describe(ComponentType<ApplicationManager>& type) { type.operation("Quit", &ApplicationManager::Quit); }
