// Ribbon geometry for lines.
#include "platform/render/LineRibbon.h"

#include <cmath>

std::vector<RibbonVertex> buildRibbon(const std::vector<Vec3>& input, const std::function<float(float)>& widthAt, bool faceCamera,
                                      const Vec3& cameraOrNormal) {
    // Points on top of each other give no direction: keep one of them.
    std::vector<Vec3> p;
    for (const Vec3& q : input)
        if (p.empty() || glm::length(q - p.back()) > 1e-4f) p.push_back(q);
    std::vector<RibbonVertex> out;
    if (p.size() < 2) return out;
    std::vector<float> along(p.size(), 0);
    for (size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + glm::length(p[i] - p[i - 1]);
    const float total = along.back();
    std::vector<Vec3> left(p.size()), right(p.size());
    Vec3 lastSide(1, 0, 0);
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec3 in = i > 0 ? glm::normalize(p[i] - p[i - 1]) : Vec3(0);
        const Vec3 outDir = i + 1 < p.size() ? glm::normalize(p[i + 1] - p[i]) : Vec3(0);
        Vec3 dir = in + outDir;
        if (glm::length(dir) < 1e-4f) dir = outDir + (i > 0 ? in : Vec3(0));
        dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec3(0, 0, 1);
        const Vec3 normal = faceCamera ? cameraOrNormal - p[i] : cameraOrNormal;
        Vec3 side = glm::cross(dir, normal);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : lastSide;
        lastSide = side;
        // A joint keeps the width of its segments: wider by the angle it turns (capped, so a
        // line that doubles back does not spike).
        float miter = 1;
        if (i > 0 && i + 1 < p.size()) miter = std::min(1.0f / std::max(glm::dot(dir, outDir), 0.25f), 4.0f);
        const float half = 0.5f * widthAt(total > 0 ? along[i] / total : 0) * miter;
        left[i] = p[i] - side * half;
        right[i] = p[i] + side * half;
    }
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const float u0 = along[i] / total, u1 = along[i + 1] / total;
        const RibbonVertex a{left[i], {u0, 0}}, b{right[i], {u0, 1}}, c{left[i + 1], {u1, 0}}, d{right[i + 1], {u1, 1}};
        out.insert(out.end(), {a, b, d, a, d, c});
    }
    return out;
}
