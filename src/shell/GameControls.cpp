// The game's actions and their default inputs, registered with the engine's bindings.
#include "shell/GameControls.h"

#include "platform/input/Bindings.h"

#include <vector>

void registerGameActions() {
    // The money keys "e" and "t" stay free: the money counter reads them as they are. So do
    // the interface's own: Tab and Return on the keyboard, the d-pad and A on a gamepad (they
    // move the focus over the on-screen buttons and press them).
    const std::vector<InputAction> list = {
        {"forward", "Acelerar / andar para a frente", "up", {}, {"up", "w"}, {"righttrigger", "lefty-"}},
        {"back", "Frear, dar ré / andar para trás", "down", {}, {"down", "s"}, {"lefttrigger", "lefty+"}},
        {"left", "Virar à esquerda", "left", {}, {"left", "a"}, {"leftx-"}},
        {"right", "Virar à direita", "right", {}, {"right", "d"}, {"leftx+"}},
        {"handbrake", "Freio de mão", "space", {}, {"space"}, {"x"}},
        {"camera", "Trocar câmera", "", {"TrocaCam.TrocarCam"}, {"c"}, {"y"}},
        {"lights", "Faróis", "", {"farol.ligaredesligarfarol"}, {"l"}, {"righty-"}},
        {"indicator_left", "Seta esquerda", "", {"Setas.LeftArrowButton"}, {"z"}, {"leftshoulder"}},
        {"indicator_right", "Seta direita", "", {"Setas.RightArrowButton"}, {"x"}, {"rightshoulder"}},
        {"hazards", "Pisca-alerta", "", {"Setas.AlertBlickButton"}, {"v"}, {"righty+"}},
        {"door_left", "Porta esquerda", "", {}, {"o"}, {"rightx-"}, {"DoorLeft"}},
        {"door_right", "Porta direita", "", {}, {"p"}, {"rightx+"}, {"DoorRight"}},
        {"window", "Janela", "", {}, {"u"}, {"guide"}, {"Window"}},
        {"horn", "Buzina", "", {"SomDoCarro.Buzinar"}, {"h"}, {"leftstick"}},
        {"get_on_off", "Entrar / sair do veículo", "", {"Descerdamoto.entrarmoto", "Descerdamoto.sairmoto"}, {"f"}, {"b"}},
        {"engine", "Ligar / desligar a moto", "", {"ligardesligarmoto.LDmoto"}, {"m"}, {"rightstick"}},
        {"gps_off", "Desligar o GPS", "", {"GPS.DesligarGPS"}, {"g"}, {"back"}},
        {"pause", "Menu de pausa", "", {}, {"escape"}, {"start"}},
        // Held, the mouse and the right stick turn the camera (the right button turns it too).
        {"camera_look", "Olhar em volta (segure)", "camera_look", {}, {"q"}, {"misc1"}},
    };
    for (const InputAction& a : list) Bindings::addAction(a);
}
