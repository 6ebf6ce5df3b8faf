// Scene changes and quitting from the menu.
#include "shell/Menu.h"

#include "platform/core/Engine.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/services/Application.h"

void Menu::ChangeScene(const std::string& value) { engine().loadScene(value); }

void Menu::fecharapp() { Application::of(engine()).quit(); }

void Menu::describe(ComponentType<Menu>& type) {
    // A name the scene library could never load is caught by `check`, not when it is clicked.
    type.operation("ChangeScene", &Menu::ChangeScene).check([](const OpArg& a) -> std::string {
        const std::string* name = std::get_if<std::string>(&a);
        if (name && SceneLibrary::validName(*name)) return {};
        return "\"" + (name ? *name : std::string()) + "\" is not a plain scene name (letters, digits, '-' and '_')";
    });
    type.operation("fecharapp", &Menu::fecharapp);
}
