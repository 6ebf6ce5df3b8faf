// The 3D renderer: reads the engine's render models (cameras, lights, materials, mesh and
// line renderers, lens flares, 3D text, the sky, quality presets) at draw time and draws the
// frame of the camera in use into the current OpenGL framebuffer. It never changes a model,
// and nothing outside src/platform/render sees a GL type.
#pragma once
#include <memory>
#include <string>

class Engine;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context. False, with the reason in
    // `error`, when the context cannot be used.
    bool init(std::string& error);

    // Called after each fixed simulation step: keeps the objects' transforms of the last two
    // steps, so that draw() can place them between the two.
    void afterStep(const Engine& engine);

    // Draws one frame at `width` x `height` pixels. `alpha` (0 to 1) is how far drawing is
    // between the previous simulation state and the current one.
    void draw(const Engine& engine, int width, int height, float alpha = 1.0f);

    // The map camera's colour texture as a GL texture name (0 when the scene has none), for
    // the interface's minimap.
    unsigned mapTexture() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
