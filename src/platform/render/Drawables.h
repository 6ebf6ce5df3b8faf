// What a frame draws, found in one pass over the engine's live components (each search of
// the engine walks them all, and a frame needs seven kinds, some twice). No GL here.
#pragma once
#include <vector>

class Engine;
class Camera;
class LensFlare;
class Light;
class LineRenderer;
class MeshRenderer;
class Skybox;
class Text3D;

struct Drawables {
    std::vector<const MeshRenderer*> meshes;
    std::vector<const Camera*> cameras;
    std::vector<const Light*> lights;
    std::vector<const LineRenderer*> lines;
    std::vector<const LensFlare*> flares;
    std::vector<const Text3D*> labels;
    std::vector<const Skybox*> skies;

    // Components on active objects, in creation order (as the engine's searches give them);
    // whether each is enabled is for the caller to ask.
    void collect(const Engine& engine);
    // The camera in use with the highest depth (the first of equals), as Camera::current.
    const Camera* currentCamera() const;
};
