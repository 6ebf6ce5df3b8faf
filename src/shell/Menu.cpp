// Scene changes and quitting from the menu.
#include "shell/Menu.h"

#include "platform/core/Engine.h"
#include "platform/services/Application.h"

void Menu::ChangeScene(const std::string& value) {
    engine().loadScene(value);
}

void Menu::fecharapp() {
    Application::of(engine()).quit();
}

void Menu::describe(ComponentType<Menu>& type) {
    type.operation("ChangeScene", &Menu::ChangeScene);
    type.operation("fecharapp", &Menu::fecharapp);
}
