// The player-or-motorbike interaction zone.
#include "shell/chamarcanvassemtag.h"

void chamarcanvassemtag::mark(const std::string& tag, bool inside) {
    if (tag == "Player") ToDentroplayer = inside;
    if (tag == "Moto") todentromoto = inside;
}

void chamarcanvassemtag::describe(ComponentType<chamarcanvassemtag>& type) {
    // A scene may start either flag set; without it both start false.
    type.field("ToDentroplayer", &chamarcanvassemtag::ToDentroplayer).setOptional();
    type.field("todentromoto", &chamarcanvassemtag::todentromoto).setOptional();
    type.field("Canvas1", &chamarcanvassemtag::Canvas1);
    type.field("desativaracanvas", &chamarcanvassemtag::desativaracanvas);
}
