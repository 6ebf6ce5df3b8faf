// The 3D renderer: reads the engine's render models (cameras, lights, materials, mesh and
// line renderers, lens flares, 3D text, the sky, quality presets) at draw time and draws the
// frame of the camera in use into the current OpenGL framebuffer. It never changes a model,
// and nothing outside src/platform/render sees a GL type.
#pragma once
#include <memory>
#include <string>

class Engine;

// What the last frame held, for tests and the benchmark.
struct RenderStats {
    int meshesDrawn = 0;   // mesh renderers inside the main camera's view
    int meshesCulled = 0;  // outside it
    int drawCalls = 0;     // instanced draws of the main view
    int shadowDrawCalls = 0;
    int pixelLights = 0;
    int vertexLights = 0;
    bool shadows = false;
    bool mapDrawn = false;
    int width = 0;  // the frame drawn before it is scaled to the screen
    int height = 0;
    int samples = 0;          // multisampling
    bool edgeFilter = false;  // the anti-aliasing edge filter over the finished frame instead
    int meshPrograms = 0;     // mesh shader variants built so far
};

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

    // The benchmark's yardstick: the same mesh instances as draw() from the same camera, one
    // instanced draw per mesh with a plain shader and nothing else (no sky, shadows, lights,
    // lines, labels, flares, map or scaling).
    void drawReference(const Engine& engine, int width, int height);
    // The like-for-like yardsticks, at the current preset's render scale and stretched onto
    // the screen as draw() is: the mesh instances draw() draws (culled the same way) with a
    // flat shader (position times model times view-projection, one colour) and nothing else;
    // and the fill floor, one full-screen quad of one colour.
    void drawFlatReference(const Engine& engine, int width, int height);
    void drawFillFloor(const Engine& engine, int width, int height);

    // The map camera's colour texture as a GL texture name (0 when the last frame drew none), for
    // the interface's minimap. Its first row is the bottom of the picture (GL's way): shown
    // the right way up with v running from 1 at the top to 0 at the bottom.
    unsigned mapTexture() const;
    // Its size in pixels (square).
    int mapTextureSize() const;

    const RenderStats& stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
