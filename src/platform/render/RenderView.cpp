// Cameras' views and the view of a scene without a camera.
#include "platform/render/RenderView.h"

#include "platform/render/Camera.h"
#include "platform/render/Drawables.h"
#include "platform/render/TransformHistory.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

RenderView viewOf(const Mat4& world, float fovDegrees, float nearClip, float farClip, float aspect, uint32_t layers) {
    RenderView v;
    v.position = Vec3(world[3]);
    v.forward = glm::normalize(Vec3(world * Vec4(0, 0, 1, 0)));
    const Vec3 up = glm::normalize(Vec3(world * Vec4(0, 1, 0, 0)));
    // The engine's axes are left-handed (X right, Y up, Z forward): so are the view and the
    // projection, so X stays to the right on the screen.
    v.view = glm::lookAtLH(v.position, v.position + v.forward, up);
    v.proj = glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, nearClip, farClip);
    v.viewProj = v.proj * v.view;
    v.right = glm::normalize(glm::cross(up, v.forward));
    v.up = glm::cross(v.forward, v.right);
    v.farClip = farClip;
    v.layers = layers;
    return v;
}

// The camera in use. A scene without one is seen from outside what it holds: from the south
// and above, looking north at the middle of its meshes (a person's eye height at the origin
// when it has none).
RenderView mainViewOf(const Engine& engine, const TransformHistory& history, float alpha, float aspect, const Camera* camera,
                      const std::vector<Vec4>& spheres) {
    if (camera)
        return viewOf(history.world(engine, camera->object(), alpha), camera->fieldOfView, camera->nearClip, camera->farClip, aspect,
                      camera->cullingMask());
    if (spheres.empty()) return viewOf(glm::translate(Mat4(1), Vec3(0, 1.7f, 0)), 60, 0.3f, 1000, aspect, 0xFFFFFFFFu);
    Vec3 low(spheres[0]), high(spheres[0]);
    for (const Vec4& s : spheres) {
        low = glm::min(low, Vec3(s) - Vec3(s.w));
        high = glm::max(high, Vec3(s) + Vec3(s.w));
    }
    const Vec3 centre = (low + high) * 0.5f;
    const float radius = std::max(glm::length(high - low) * 0.5f, 0.5f);
    // Far enough back that a 60 degree view holds the sphere (which is looser than the meshes
    // it holds), a little above it.
    const Vec3 eye = centre + glm::normalize(Vec3(0, 0.35f, -1)) * (radius * 1.8f);
    const Vec3 forward = glm::normalize(centre - eye);
    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
    Mat4 world(1);
    world[0] = Vec4(right, 0);
    world[1] = Vec4(glm::cross(forward, right), 0);
    world[2] = Vec4(forward, 0);
    world[3] = Vec4(eye, 1);
    return viewOf(world, 60, std::max(radius * 0.01f, 0.05f), std::max(radius * 20.0f, 1000.0f), aspect, 0xFFFFFFFFu);
}

const Camera* mapCameraOf(const Drawables& drawables, const Camera* main) {
    const Camera* best = nullptr;
    for (const Camera* c : drawables.cameras)
        if (c != main && c->isActiveAndEnabled() && !c->layers.empty() && (!best || c->depth < best->depth)) best = c;
    return best;
}
