// A line renderer: a ribbon through a list of points, with a width along its length (a curve
// over 0..1), a material, rounded corners and end caps, and an alignment (facing the camera or
// lying in the plane of its object's own Z axis). This is the model; drawing reads it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Curve.h"
#include "platform/render/Material.h"

#include <string>
#include <vector>

enum class LineAlignment { View, TransformZ };

class LineRenderer : public Component {
public:
    // Scene-configured.
    std::vector<Vec3> positions;
    Curve widthCurve = Curve::constant(1);
    MaterialRef material;
    int numCornerVertices = 0;
    int numCapVertices = 0;
    // "view" (the ribbon faces the camera) or "transformZ" (it faces along the object's Z axis).
    std::string alignment = "view";
    bool castShadows = true;
    bool receiveShadows = true;
    // Points are world positions (otherwise local to the object).
    bool useWorldSpace = true;

    int positionCount() const { return int(positions.size()); }
    // New points start at the origin; points beyond the count are dropped.
    void setPositionCount(int count);
    // A point outside the count is logged and ignored.
    void setPosition(int index, const Vec3& p);
    Vec3 getPosition(int index) const;
    void setPositions(const std::vector<Vec3>& points);

    LineAlignment lineAlignment() const { return alignment == "transformZ" ? LineAlignment::TransformZ : LineAlignment::View; }
    void setAlignment(LineAlignment a) { alignment = a == LineAlignment::TransformZ ? "transformZ" : "view"; }
    // Width at a place along the line, 0 at the first point and 1 at the last.
    float widthAt(float along) const { return widthCurve.evaluate(along); }

    static void describe(ComponentType<LineRenderer>& type);
};
