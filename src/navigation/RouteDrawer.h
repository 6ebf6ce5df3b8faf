// Draws the GPS route as two flat ribbons seen from above on the map layer: the route through
// its nodes, and a short line from where the route starts to its first node.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Curve.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

#include <vector>

class RouteDrawer : public Component {
public:
    // Scene-configured.
    MaterialRef materialLinha;
    // Fixed when the drawer starts; later changes have no effect.
    float larguraLinha = 2;

    // The map camera shows this layer.
    static constexpr int RouteLayer = 8;

    // The route polyline becomes exactly these points, in order.
    void DesenharRota(const std::vector<Vec3>& posicoes);
    // The short line from the route's origin to its first node.
    void LinhaPlayer(const Vec3& player, const Vec3& ponto0);
    // Moves the route polyline's last point (a destination that moved since the route was drawn).
    void MoverFimDaRota(const Vec3& fim);
    void AtivarLinhas();
    void DesativarLinhas();

    // The two lines, once the drawer has started.
    LineRenderer* routeLine() const { return line.get(); }
    LineRenderer* playerLine() const { return line2.get(); }

    static void describe(ComponentType<RouteDrawer>& type);

protected:
    void onStart() override;

private:
    Curve curva;
    Ref<LineRenderer> line;
    Ref<LineRenderer> line2;
};
