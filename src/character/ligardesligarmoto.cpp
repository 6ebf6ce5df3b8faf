// Starting and stopping the motorbike's engine.
#include "character/ligardesligarmoto.h"

#include "platform/core/SceneObject.h"

void ligardesligarmoto::LDmoto() {
    if (!condicao) {
        // The engine is off, or still starting: another press starts another sequence, and
        // the engine cannot be switched off until the first one has ended.
        ligarmotoaudio->play();
        startSequence(Tempo());
        moto->inputEnabled = true;
        return;
    }
    audio1->setActive(false);
    audio2->setActive(false);
    audio3->setActive(false);
    moto->inputEnabled = false;
    condicao = false;
    showState();
}

Sequence ligardesligarmoto::Tempo() {
    co_await wait(StartingTime);
    if (!condicao) audio1->setActive(true);
    audio2->setActive(true);
    audio3->setActive(true);
    condicao = true;
    showState();
}

void ligardesligarmoto::onStart() { showState(); }

void ligardesligarmoto::showState() {
    if (!botao) return;
    botao->label = condicao ? StopLabel : StartLabel;
    botao->lit = condicao;
}

void ligardesligarmoto::describe(ComponentType<ligardesligarmoto>& type) {
    type.field("audio1", &ligardesligarmoto::audio1);
    type.field("audio2", &ligardesligarmoto::audio2);
    type.field("audio3", &ligardesligarmoto::audio3);
    type.field("ligarmotoaudio", &ligardesligarmoto::ligarmotoaudio);
    type.field("moto", &ligardesligarmoto::moto);
    type.field("condicao", &ligardesligarmoto::condicao).setOptional();
    type.field("botao", &ligardesligarmoto::botao).setOptional();
    type.operation("LDmoto", &ligardesligarmoto::LDmoto);
}
