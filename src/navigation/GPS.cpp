// The GPS: bake, start-up, guidance frame by frame, and switching on and off.
#include "navigation/GPS.h"

#include "navigation/PointEdit.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/ui/TextLabel.h"

namespace {
float squaredDistance(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return math::dot(d, d);
}
// A destination with no name of its own takes the name of a place standing this near it (a job's
// marker moved onto one of the job's places).
constexpr float NamedPlaceRadius = 6;
}  // namespace

// Works in two passes: the first collects each child's PointEdit and checks its index, the second
// copies the nodes and turns neighbour references into node numbers. Problems are gathered rather
// than stopping at the first, so one run reports them together.
bool GPS::LoadGPSData(std::vector<std::string>* problems) {
    std::vector<std::string> found;
    const auto& children = object().children();
    const size_t n = children.size();
    std::vector<const PointEdit*> edits(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        const SceneObject* child = children[i].get();
        const PointEdit* edit = child ? child->getComponent<PointEdit>() : nullptr;
        if (!edit) {
            found.push_back("waypoint " + std::to_string(i) + " (" + (child ? child->path() : std::string("a destroyed object")) +
                            ") has no PointEdit; every child of the GPS object is a waypoint");
            continue;
        }
        if (edit->index != int(i))
            found.push_back("waypoint " + std::to_string(i) + " (" + child->path() + "): PointEdit.index is " +
                            std::to_string(edit->index) + ", but its place among the children, and so its node number, is " +
                            std::to_string(i));
        edits[i] = edit;
    }
    std::vector<Point> baked(n);
    for (size_t i = 0; i < n; ++i) {
        if (!edits[i]) continue;
        baked[i].position = edits[i]->position;
        baked[i].weight = edits[i]->weight;
        baked[i].neighbours.assign(edits[i]->neighbours.size(), 0);
        for (size_t j = 0; j < edits[i]->neighbours.size(); ++j) {
            const PointEdit* to = edits[i]->neighbours[j].get();
            // A neighbour must be a direct child of this object, since its index is used as a node
            // number in this graph.
            if (!to || to->object().parentObject() != &object()) {
                found.push_back("waypoint " + std::to_string(i) + " (" + children[i]->path() + "): PointEdit.neighbours[" +
                                std::to_string(j) + "] is no waypoint of this GPS");
                continue;
            }
            baked[i].neighbours[j] = to->index;
        }
    }
    // The graph is checked only when the children gave no problem: an unresolved neighbour is
    // still 0 in baked and would pass for an edge to node 0.
    if (found.empty())
        for (const FieldProblem& p : RouteGraph::problemsOf(baked)) found.push_back("GPS." + p.field + ": " + p.what);
    if (!found.empty()) {
        if (problems) problems->insert(problems->end(), found.begin(), found.end());
        return false;
    }
    points = std::move(baked);
    return true;
}

void GPS::onStart() {
    rota.clear();
    routeDrawer = object().getComponent<RouteDrawer>();
    if (!routeDrawer) logError(object().path() + ": GPS: has no RouteDrawer on its object; routes are searched but not drawn");
    mostrarGizmos = false;
    // Squared once here for the arrival test in onFrame; a later change of distanciadestino does
    // not reach that test.
    distanciadestinosqr = distanciadestino * distanciadestino;
    pontos = RouteGraph(points);
    emUso.collect(engine());
    nomes.clear();
    for (NomeLocal* n : engine().findComponents<NomeLocal>(true)) nomes.emplace_back(n);
    if (avisoChegada) avisoChegada->setActive(false);
}

SceneObject* GPS::player() { return emUso.follow(playerReal.get()); }

SceneObject* GPS::origin() {
    if (origemJogador)
        if (SceneObject* p = player()) return p;
    return origemT.operator->();  // a destroyed origin is a logged error, as before
}

void GPS::onFrame() {
    updateIcon();
    // Counted before the guidance test below, because arrival switches guidance off while the
    // notice still has to run out. The first condition stops the countdown once it has reached
    // zero, so the notice is hidden once.
    if (avisoRestante > 0 && (avisoRestante -= deltaTime()) <= 0 && avisoChegada) avisoChegada->setActive(false);
    if (!gpsAtivado || rota.empty()) return;
    const Vec3 from = origin()->position();
    if (routeDrawer) {
        routeDrawer->LinhaPlayer(from, pontos.position(rota.front()));
        if (rotaAteODestino) routeDrawer->MoverFimDaRota(destinoT->position());
    }
    tempo += deltaTime();
    // The arrival test waits until one node is left, so passing near the destination earlier on
    // the route does not end guidance. With the radius at 20 the limit is 400: 15 away gives 225
    // and arrives.
    if (rota.size() < 2) {
        // Only the destination node is left: guidance ends once the origin is within the radius.
        if (squaredDistance(from, destinoT->position()) < distanciadestinosqr) {
            gpsAtivado = false;
            if (routeDrawer) routeDrawer->DesativarLinhas();
            arrived();
        }
        return;
    }
    // The check runs at intervals, not every frame: with frames of 0.04 seconds the third brings
    // tempo to 0.12, past 0.1, and the count starts again from 0.
    if (tempo < limiteTempo) return;
    tempo = 0;
    rerouteCheck();
}

void GPS::updateIcon() {
    SceneObject* real = player();
    if (!real) real = playerReal.operator->();  // an empty reference is logged, as before
    // The icon is placed relative to the GPS object: with that object at (100, 0, 0) and the
    // player at (130, 0, 5), it goes to (30, 0, 5).
    playerIcone->setPosition(real->position() - object().position());
    playerIcone->setRotation(math::lookRotation(real->forward()));
}

void GPS::arrived() {
    if (!avisoChegada) return;
    TextLabel* label = avisoChegada->getComponentInChildren<TextLabel>(true);
    const std::string nome = nomeDoDestino();
    if (label) label->text = nome.empty() ? "Você chegou ao destino" : "Você chegou: " + nome;
    avisoChegada->setActive(true);
    avisoRestante = tempoAvisoChegada;
}

std::string GPS::nomeDoDestino() const {
    // The destination's own NomeLocal comes first, then its nearest ancestor's. The first one
    // found settles it, even with an empty name, which makes arrived() show the general text.
    for (const SceneObject* o = destinoT.get(); o; o = o->parentObject())
        if (const NomeLocal* n = o->getComponent<NomeLocal>()) return n->nome;
    const Vec3 at = destinoT->position();
    const NomeLocal* best = nullptr;
    // Starting from the squared radius, 36, makes one comparison serve as both limit and search
    // for the nearest: a place 5 away (25) is taken, then replaced by one 4 away (16). One exactly
    // 6 away is not taken.
    float bestDistance = NamedPlaceRadius * NamedPlaceRadius;
    for (const auto& n : nomes) {
        if (!n) continue;
        const float d = squaredDistance(n->object().position(), at);
        if (d < bestDistance) bestDistance = d, best = n.get();
    }
    return best ? best->nome : std::string();
}

// Needs at least two nodes in rota, since it reads rota[1]; onFrame returns before calling it when
// fewer are left.
void GPS::rerouteCheck() {
    const int inicio = FindNearestPoint(origin()->position());
    const Vec3 icon = playerIcone->position();
    const Vec3 toNode = pontos.position(inicio) - icon;
    // An icon exactly on the node has no direction to normalize; the zero vector gives a dot
    // product of 0, so no new search starts.
    const Vec3 dir = math::dot(toNode, toNode) > 0 ? math::normalize(toNode) : Vec3(0);
    const Vec3 fwd = playerIcone->forward();
    // Both vectors have length 1, so the dot product is the cosine of the angle between them: 45
    // degrees gives about 0.71 and searches again, 70 degrees gives about 0.34 and does not.
    if (math::dot(dir, fwd) > AheadDotProduct && inicio != rota.front()) {
        FindRoute(inicio, FindNearestPoint(destinoT->position()));
        return;
    }
    // The player has passed the first node once the icon is nearer the second node than the
    // first node is.
    const Vec3 second = pontos.position(rota[1]);
    // With the two nodes 10 apart, an icon 9 from the second gives 81 against 100 and the first
    // node is dropped. At most one node goes per check, and once a single node is left onFrame
    // turns to the arrival test.
    if (squaredDistance(icon, second) < squaredDistance(second, pontos.position(rota[0]))) {
        rota.erase(rota.begin());
        if (routeDrawer) routeDrawer->DesenharRota(routePositions());
    }
}

void GPS::FindRoute(int inicio, int destino) {
    std::vector<int> path;
    // The search fills a local path, so a failed one leaves the current route and its drawing as
    // they were.
    if (!pontos.findRoute(inicio, destino, path)) return;
    rota = std::move(path);
    MostrarRota();
}

int GPS::CalcularDistancia(int origem, int destino) const {
    return RouteGraph::distance(pontos.position(origem), pontos.position(destino));
}

void GPS::MostrarRota() {
    // A route into the destination is drawn from its one node on; the bare route needs two.
    if (rota.size() < (rotaAteODestino && destinoT ? 1u : 2u) || !routeDrawer) return;
    routeDrawer->DesenharRota(routePositions());
}

std::vector<Vec3> GPS::routePositions() const {
    std::vector<Vec3> out;
    out.reserve(rota.size() + 1);
    for (const int n : rota) out.push_back(pontos.position(n));
    // The destination's place is only a snapshot here; onFrame moves the end of the line as the
    // object moves.
    if (rotaAteODestino && destinoT) out.push_back(destinoT->position());
    return out;
}

void GPS::LigarGPS(ObjectRef origem, ObjectRef destino) {
    // A refused call returns before anything is changed, so guidance already running goes on with
    // its old route.
    if (!origem || !destino) {
        logError((attached() ? object().path() + ": " : std::string()) +
                 "GPS.LigarGPS: needs an origin and a destination object; guidance was not switched on");
        return;
    }
    origemT = origem;
    destinoT = destino;
    // Must be set before origin() is called below, which reads it to choose between the vehicle in
    // use and origemT.
    origemJogador = origem == playerReal;
    const int inicio = FindNearestPoint(origin()->position());
    const int fim = FindNearestPoint(destino->position());
    FindRoute(inicio, fim);
    gpsAtivado = true;
    if (routeDrawer) routeDrawer->AtivarLinhas();
}

void GPS::DesligarGPS() {
    // The route itself is kept; onFrame stops following it because of this flag, while the icon
    // and the arrival notice go on being updated.
    gpsAtivado = false;
    if (routeDrawer) routeDrawer->DesativarLinhas();
}

void GPS::describe(ComponentType<GPS>& type) {
    type.field("gizmoSize", &GPS::gizmoSize).setOptional();
    type.field("mostrarGizmos", &GPS::mostrarGizmos).setOptional();
    type.field("alturaAutomatica", &GPS::alturaAutomatica).setOptional();
    type.field("DirectionalGizmo", &GPS::DirectionalGizmo).setOptional();
    type.field("playerReal", &GPS::playerReal);
    type.field("playerIcone", &GPS::playerIcone);
    type.records("points", &GPS::points, Point::describe).setOptional();
    type.field("distanciadestino", &GPS::distanciadestino).setOptional();
    type.field("rotaAteODestino", &GPS::rotaAteODestino).setOptional();
    type.field("avisoChegada", &GPS::avisoChegada).setOptional();
    type.field("tempoAvisoChegada", &GPS::tempoAvisoChegada).setOptional();
    type.operation("DesligarGPS", &GPS::DesligarGPS);
    // Points that come straight from the scene have not passed through LoadGPSData, so the same
    // graph check is applied to them here.
    type.check([](const GPS& gps, std::vector<FieldProblem>& problems) {
        for (FieldProblem& p : RouteGraph::problemsOf(gps.points)) problems.push_back(std::move(p));
    });
}
