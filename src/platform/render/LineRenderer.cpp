// Line renderers: their points and drawing settings.
#include "platform/render/LineRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"

#include <algorithm>

// Edits a line's list of points and registers its settings with their load-time checks.
// setPositionCount and setPositions change the count; setting or getting a single point does not.
// A negative count is taken as 0, since cast to size_t it would ask for a huge list.
void LineRenderer::setPositionCount(int count) { positions.resize(size_t(std::max(count, 0)), Vec3(0)); }

void LineRenderer::setPosition(int index, const Vec3& p) {
    if (index < 0 || index >= positionCount()) {
        // The object's path is asked for only when the component is attached, so a line without an
        // object can still log.
        logError((attached() ? object().path() + ": " : std::string()) + "LineRenderer: point " + std::to_string(index) +
                 " is outside its " + std::to_string(positionCount()) + " points; ignored");
        return;
    }
    positions[size_t(index)] = p;
}

// Outside the count this gives the origin without a log line, unlike setPosition.
Vec3 LineRenderer::getPosition(int index) const { return index >= 0 && index < positionCount() ? positions[size_t(index)] : Vec3(0); }

void LineRenderer::setPositions(const std::vector<Vec3>& points) { positions = points; }

void LineRenderer::describe(ComponentType<LineRenderer>& type) {
    type.field("positions", &LineRenderer::positions).setOptional();
    type.field("widthCurve", &LineRenderer::widthCurve).setOptional();
    type.field("material", &LineRenderer::material).setOptional();
    type.field("numCornerVertices", &LineRenderer::numCornerVertices).setOptional();
    type.field("numCapVertices", &LineRenderer::numCapVertices).setOptional();
    type.field("alignment", &LineRenderer::alignment).setOptional();
    type.field("castShadows", &LineRenderer::castShadows).setOptional();
    type.field("receiveShadows", &LineRenderer::receiveShadows).setOptional();
    type.field("useWorldSpace", &LineRenderer::useWorldSpace).setOptional();
    type.check([](const LineRenderer& l, std::vector<FieldProblem>& problems) {
        // lineAlignment() takes any word but "transformZ" as View, so without this a misspelling
        // would pass unnoticed.
        if (l.alignment != "view" && l.alignment != "transformZ")
            problems.push_back({"alignment", "must be \"view\" or \"transformZ\", not \"" + l.alignment + "\""});
        if (l.numCornerVertices < 0 || l.numCornerVertices > 90) problems.push_back({"numCornerVertices", "must be from 0 to 90"});
        if (l.numCapVertices < 0 || l.numCapVertices > 90) problems.push_back({"numCapVertices", "must be from 0 to 90"});
    });
}
