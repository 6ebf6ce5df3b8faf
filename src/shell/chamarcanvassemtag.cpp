// The player-or-motorbike interaction zone.
#include "shell/chamarcanvassemtag.h"

#include "platform/core/SceneObject.h"

void chamarcanvassemtag::onStart() {
    desativaracanvas->addListener(*this, [this] { todentrof(); });
}

void chamarcanvassemtag::onFrame() { Canvas1->setActive(ToDentroplayer || todentromoto); }

void chamarcanvassemtag::onZoneEnter(Collider&, const std::string& tag) {
    if (tag == "Player") ToDentroplayer = true;
    if (tag == "Moto") todentromoto = true;
}

void chamarcanvassemtag::onZoneExit(Collider&, const std::string& tag) {
    if (tag == "Player") ToDentroplayer = false;
    if (tag == "Moto") todentromoto = false;
}

void chamarcanvassemtag::todentrof() {
    ToDentroplayer = false;
    todentromoto = false;
}

void chamarcanvassemtag::describe(ComponentType<chamarcanvassemtag>& type) {
    // A scene may start either flag set; without it both start false.
    type.field("ToDentroplayer", &chamarcanvassemtag::ToDentroplayer).setOptional();
    type.field("todentromoto", &chamarcanvassemtag::todentromoto).setOptional();
    type.field("Canvas1", &chamarcanvassemtag::Canvas1);
    type.field("desativaracanvas", &chamarcanvassemtag::desativaracanvas);
}
