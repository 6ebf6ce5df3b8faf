// The GPS: the baked waypoint graph and its route search, and the guidance that follows the
// player along the route (dropping passed nodes, searching again when the player heads
// elsewhere) and switches itself off on arrival. The player is whatever they drive, ride or walk
// as now: `playerReal`, and a route's origin given as `playerReal`, stand for the vehicle in use.
#pragma once
#include "navigation/NomeLocal.h"
#include "navigation/Point.h"
#include "navigation/RouteDrawer.h"
#include "navigation/RouteGraph.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/vehicle/VehicleInUse.h"

#include <string>
#include <vector>

class GPS : public Component {
public:
    // Scene-configured.
    float gizmoSize = 1;
    bool mostrarGizmos = true;
    float alturaAutomatica = 1;
    ObjectRef DirectionalGizmo;
    // The player's body or vehicle, and its icon on the map. The icon follows the vehicle in use
    // (on foot, the walking character); `playerReal` only until the scene shows one.
    ObjectRef playerReal;
    ObjectRef playerIcone;
    // The baked graph; the start hook reads it once.
    std::vector<Point> points;
    // Arrival radius in scene units.
    float distanciadestino = 20;
    // The drawn route runs on from its last node into the destination object itself.
    bool rotaAteODestino = false;
    // Shown with "Você chegou: " and the place's name (its NomeLocal) for `tempoAvisoChegada`
    // seconds when guidance ends on arrival; the object's TextLabel (or its first child's) gets the text.
    ObjectRef avisoChegada;
    float tempoAvisoChegada = 4;

    // The re-route check searches again only when the nearest node lies within 60 degrees of
    // the icon's heading: a dot product strictly above this.
    static constexpr float AheadDotProduct = 0.5f;

    // Fills `points` from the waypoint children of this object. With problems (a child
    // without a PointEdit, an index that is not the child's place, an edge to no waypoint of
    // this GPS, a graph too large for its costs) `points` is left as it was, the problems are
    // added to `problems`, and false comes back.
    bool LoadGPSData(std::vector<std::string>* problems = nullptr);

    // Searches from node inicio to node destino; on success replaces the route and draws it.
    void FindRoute(int inicio, int destino);
    int CalcularDistancia(int origem, int destino) const;

    // Switches guidance on from `origem` towards `destino`, whose placements are read live.
    void LigarGPS(ObjectRef origem, ObjectRef destino);
    void DesligarGPS();

    // What the guidance holds, for scripts, tools and tests.
    const RouteGraph& graph() const { return pontos; }
    const std::vector<int>& route() const { return rota; }
    bool guidanceOn() const { return gpsAtivado; }
    // What the route starts from now: the vehicle in use when switched on from `playerReal`.
    SceneObject* origin();
    // The object the icon follows now.
    SceneObject* followed() { return player(); }
    float rerouteTimer() const { return tempo; }

    static void describe(ComponentType<GPS>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    ObjectRef origemT;
    ObjectRef destinoT;
    RouteGraph pontos;
    // Node indices, start node first.
    std::vector<int> rota;
    Ref<RouteDrawer> routeDrawer;
    float tempo = 0;
    float limiteTempo = 0.1f;
    bool gpsAtivado = false;
    float distanciadestinosqr = 0;
    VehicleInUse emUso;
    // The route was switched on from `playerReal`: it starts from the vehicle in use.
    bool origemJogador = false;
    std::vector<Ref<NomeLocal>> nomes;
    float avisoRestante = 0;

    int FindNearestPoint(const Vec3& position) const { return pontos.nearest(position); }
    void MostrarRota();
    void updateIcon();
    void rerouteCheck();
    std::vector<Vec3> routePositions() const;
    SceneObject* player();
    void arrived();
    std::string nomeDoDestino() const;
};
