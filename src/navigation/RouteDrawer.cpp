// The route drawer: its two line objects and what the GPS hands it.
#include "navigation/RouteDrawer.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {
// Local Z points straight down, so a ribbon aligned to it lies flat, seen from above.
const Vec3 FlatOnTheGround{90, 0, 0};
constexpr int CornerVertices = 4;
constexpr int EndCapVertices = 4;
}  // namespace

void RouteDrawer::onStart() {
    SceneObject& first = engine().createObject("LineRenderer");
    SceneObject& second = engine().createObject("LineRenderer2");
    for (SceneObject* o : {&first, &second}) {
        o->setLayer(RouteLayer);
        o->setEulerAngles(FlatOnTheGround);
    }
    // Two keys of equal value hold the width constant from one end to the other: with larguraLinha
    // at 2, the ribbon is 2 wide at 0, at 1 and between.
    curva = Curve({{0, larguraLinha}, {1, larguraLinha}});
    const auto setUp = [&](SceneObject& o) {
        LineRenderer& l = o.addComponent<LineRenderer>();
        l.widthCurve = curva;
        l.material = materialLinha;
        l.numCornerVertices = CornerVertices;
        l.numCapVertices = EndCapVertices;
        // The ribbon faces along its object's Z axis instead of turning to the camera, so the
        // rotation set above is what lays it flat; the two settings only work together.
        l.setAlignment(LineAlignment::TransformZ);
        l.castShadows = false;
        l.receiveShadows = false;
        return Ref<LineRenderer>(&l);
    };
    line = setUp(first);
    line2 = setUp(second);
    // LinhaPlayer writes points 0 and 1 without setting a count, so both must exist from here on.
    line2->setPositionCount(2);
}

void RouteDrawer::DesenharRota(const std::vector<Vec3>& posicoes) {
    if (!line) return;  // nothing to draw into before the drawer has started
    // The count comes first so that every index written below exists. An empty route leaves zero
    // points, which MoverFimDaRota checks for.
    line->setPositionCount(int(posicoes.size()));
    for (size_t i = 0; i < posicoes.size(); ++i) line->setPosition(int(i), posicoes[i]);
}

void RouteDrawer::LinhaPlayer(const Vec3& player, const Vec3& ponto0) {
    if (!line2) return;
    line2->setPosition(0, player);
    line2->setPosition(1, ponto0);
}

void RouteDrawer::MoverFimDaRota(const Vec3& fim) {
    // With no points the last index would be 0 - 1 = -1; with five it is 4.
    if (!line || line->positionCount() == 0) return;
    line->setPosition(line->positionCount() - 1, fim);
}

void RouteDrawer::AtivarLinhas() {
    if (line) line->setEnabled(true);
    if (line2) line2->setEnabled(true);
}

// Only visibility changes: the points stay, and both lines can still be redrawn while hidden.
void RouteDrawer::DesativarLinhas() {
    if (line) line->setEnabled(false);
    if (line2) line2->setEnabled(false);
}

void RouteDrawer::describe(ComponentType<RouteDrawer>& type) {
    type.field("materialLinha", &RouteDrawer::materialLinha);
    type.field("larguraLinha", &RouteDrawer::larguraLinha).setOptional();
    type.operation("AtivarLinhas", &RouteDrawer::AtivarLinhas);
    type.operation("DesativarLinhas", &RouteDrawer::DesativarLinhas);
}
