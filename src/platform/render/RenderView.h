// The views a frame is drawn from: a camera's (its place, projection and layers), the view
// of a scene that has no camera, and which camera is the map's. No GL here.
#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

class Camera;
class Engine;
class TransformHistory;
struct Drawables;

// A view to draw: where from, what it sees, and which layers.
struct RenderView {
    Mat4 view{1}, proj{1}, viewProj{1};
    Vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    float farClip = 1000;
    uint32_t layers = 0xFFFFFFFFu;
};

// From an object's world matrix (looking along its Z axis, its Y up); a vertical field of view.
RenderView viewOf(const Mat4& world, float fovDegrees, float nearClip, float farClip, float aspect, uint32_t layers);
// The camera in use (null: none), placed `alpha` of the way between its last two steps.
// `spheres` (centre, radius) are the frame's meshes, framed when there is no camera.
RenderView mainViewOf(const Engine& engine, const TransformHistory& history, float alpha, float aspect, const Camera* camera,
                      const std::vector<Vec4>& spheres);
// The map camera: a camera in use, other than the main one, that draws chosen layers (the
// lowest depth of such); null when there is none.
const Camera* mapCameraOf(const Drawables& drawables, const Camera* main);
