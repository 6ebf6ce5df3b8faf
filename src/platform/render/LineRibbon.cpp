// Ribbon geometry for lines.
#include "platform/render/LineRibbon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;

// Triangles fanning round `centre` at radius `r`, from the direction `from` turning towards
// `towards` (both unit, square to each other) through `angle` radians, in `segments` steps.
void fan(std::vector<RibbonVertex>& out, const Vec3& centre, const Vec3& from, const Vec3& towards, float angle, float r, int segments,
         float u) {
    Vec3 last = centre + from * r;
    for (int k = 1; k <= segments; ++k) {
        const float a = angle * float(k) / float(segments);
        const Vec3 next = centre + (from * std::cos(a) + towards * std::sin(a)) * r;
        out.insert(out.end(), {{centre, {u, 0.5f}}, {last, {u, 0}}, {next, {u, 1}}});
        last = next;
    }
}

}  // namespace

std::vector<RibbonVertex> buildRibbon(const std::vector<Vec3>& input, const std::function<float(float)>& widthAt, bool faceCamera,
                                      const Vec3& cameraOrNormal, const RibbonStyle& style) {
    // Points on top of each other give no direction: keep one of them.
    std::vector<Vec3> p;
    for (const Vec3& q : input)
        if (p.empty() || glm::length(q - p.back()) > 1e-4f) p.push_back(q);
    std::vector<RibbonVertex> out;
    if (p.size() < 2) return out;
    std::vector<float> along(p.size(), 0);
    for (size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + glm::length(p[i] - p[i - 1]);
    const float total = along.back();
    const auto normalAt = [&](const Vec3& q) { return glm::normalize(faceCamera ? cameraOrNormal - q : cameraOrNormal); };
    const auto sideOf = [&](const Vec3& dir, const Vec3& normal, const Vec3& fallback) {
        const Vec3 s = glm::cross(dir, normal);
        return glm::length(s) > 1e-6f ? glm::normalize(s) : fallback;
    };
    const bool round = style.cornerVertices > 0;
    std::vector<Vec3> left(p.size()), right(p.size());
    std::vector<float> half(p.size());
    Vec3 lastSide(1, 0, 0);
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec3 in = i > 0 ? glm::normalize(p[i] - p[i - 1]) : Vec3(0);
        const Vec3 outDir = i + 1 < p.size() ? glm::normalize(p[i + 1] - p[i]) : Vec3(0);
        Vec3 dir = in + outDir;
        if (glm::length(dir) < 1e-4f) dir = outDir + (i > 0 ? in : Vec3(0));
        dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec3(0, 0, 1);
        const Vec3 side = sideOf(dir, normalAt(p[i]), lastSide);
        lastSide = side;
        // A sharp joint keeps the width of its segments: wider by the angle it turns (capped,
        // so a line that doubles back does not spike). A round one is filled by a fan instead.
        float miter = 1;
        if (!round && i > 0 && i + 1 < p.size()) miter = std::min(1.0f / std::max(glm::dot(dir, outDir), 0.25f), 4.0f);
        half[i] = 0.5f * widthAt(total > 0 ? along[i] / total : 0);
        left[i] = p[i] - side * half[i] * miter;
        right[i] = p[i] + side * half[i] * miter;
    }
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const float u0 = along[i] / total, u1 = along[i + 1] / total;
        Vec3 l0 = left[i], r0 = right[i], l1 = left[i + 1], r1 = right[i + 1];
        if (round) {
            // Each segment square to itself; the joints get their fans below.
            const Vec3 d = glm::normalize(p[i + 1] - p[i]);
            const Vec3 s0 = sideOf(d, normalAt(p[i]), Vec3(1, 0, 0)), s1 = sideOf(d, normalAt(p[i + 1]), s0);
            l0 = p[i] - s0 * half[i], r0 = p[i] + s0 * half[i];
            l1 = p[i + 1] - s1 * half[i + 1], r1 = p[i + 1] + s1 * half[i + 1];
        }
        const RibbonVertex a{l0, {u0, 0}}, b{r0, {u0, 1}}, c{l1, {u1, 0}}, d{r1, {u1, 1}};
        out.insert(out.end(), {a, b, d, a, d, c});
    }
    if (round)
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            const Vec3 in = glm::normalize(p[i] - p[i - 1]), outDir = glm::normalize(p[i + 1] - p[i]);
            const Vec3 n = normalAt(p[i]);
            const Vec3 sIn = sideOf(in, n, Vec3(1, 0, 0)), sOut = sideOf(outDir, n, sIn);
            // The gap opens on the side away from the turn: from the incoming segment's edge
            // there round to the outgoing one's.
            const float turn = glm::dot(glm::cross(in, outDir), n);
            if (std::abs(turn) < 1e-5f) continue;
            const Vec3 from = turn > 0 ? sIn : -sIn, to = turn > 0 ? sOut : -sOut;
            const Vec3 towards = glm::normalize(to - from * glm::dot(to, from));
            fan(out, p[i], from, towards, std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f)), half[i], style.cornerVertices + 1,
                along[i] / total);
        }
    if (style.capVertices > 0) {
        const size_t e = p.size() - 1;
        const Vec3 d0 = glm::normalize(p[1] - p[0]), d1 = glm::normalize(p[e] - p[e - 1]);
        const Vec3 n0 = normalAt(p[0]), n1 = normalAt(p[e]);
        const Vec3 s0 = sideOf(d0, n0, Vec3(1, 0, 0)), s1 = sideOf(d1, n1, s0);
        // Half discs round each end, from one edge of the ribbon to the other, bulging outwards.
        fan(out, p[0], s0, -d0, Pi, half[0], style.capVertices + 1, 0);
        fan(out, p[e], s1, d1, Pi, half[e], style.capVertices + 1, 1);
    }
    return out;
}
