// The drawn objects' transforms after each of the last two simulation steps, so a frame
// drawn between two steps places each object between its two states (drawing then runs at
// the display's rate while the simulation keeps its fixed step).
#pragma once
#include "platform/core/Math.h"
#include "platform/render/Drawables.h"

#include <cstdint>
#include <unordered_map>

class Engine;
class SceneObject;

class TransformHistory {
public:
    // Records every object that draws something (meshes, cameras, lights, lines, flares,
    // labels); objects gone since the last step are forgotten.
    void record(const Engine& engine);
    // The object's world matrix `alpha` of the way from its previous step to its last one;
    // an object with no previous step, or alpha 1, is drawn where it is now.
    Mat4 world(const Engine& engine, const SceneObject& object, float alpha) const;
    void clear() { states_.clear(); }

private:
    struct Pose {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };
    struct State {
        Pose previous, last;
        bool hasPrevious = false;
        uint64_t step = 0;
    };
    std::unordered_map<uint64_t, State> states_;
    Drawables scan_;
    uint64_t step_ = 0;
};
