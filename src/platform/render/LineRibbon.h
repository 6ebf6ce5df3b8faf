// A line renderer as a flat ribbon of triangles: each point gets two vertices, half the
// width of the line's curve at that place on either side, across the line and either facing
// the camera or lying across the object's own Z axis. No GL here.
#pragma once
#include "platform/core/Math.h"

#include <functional>
#include <vector>

struct RibbonVertex {
    Vec3 position;
    Vec2 uv;  // u along the line (0 to 1), v across it
};

// Rounded joints and ends: each is a fan of this many vertices more (0: a sharp joint, a
// square end), as the line renderer's numCornerVertices and numCapVertices.
struct RibbonStyle {
    int cornerVertices = 0;
    int capVertices = 0;
};

// `points` in the world; `widthAt(t)` for t from 0 (first point) to 1 (last) by length;
// `facing` is where the ribbon faces: towards the camera (`faceCamera`), or the plane normal.
// Two triangles per segment; fewer than two distinct points give nothing.
std::vector<RibbonVertex> buildRibbon(const std::vector<Vec3>& points, const std::function<float(float)>& widthAt, bool faceCamera,
                                      const Vec3& cameraOrNormal, const RibbonStyle& style = {});
