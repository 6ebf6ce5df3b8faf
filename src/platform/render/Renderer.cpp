// The frame: the quality preset applied, the draw list built (culled, grouped by mesh, part
// and texture into instanced draws), the sun's shadow map, the map camera's texture, then the
// main view (sky, meshes, lines, labels, flares, see-through meshes) scaled onto the screen.
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawables.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlApi.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/LampGrid.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/LineRibbon.h"
#include "platform/render/MeshPrograms.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RenderView.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/SkyLight.h"
#include "platform/render/SkyPass.h"
#include "platform/render/Skybox.h"
#include "platform/render/TextLabels.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TransformHistory.h"
#include "platform/core/Log.h"
#include "platform/services/DayCycle.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MapSize = 512;
constexpr int MaxVertexLights = 4;
// Half the side of a glow at brightness 1, in pixels of the buffer being drawn.
constexpr float FlarePixels = 40;
// Fog thickens towards the camera's far plane: about a fifth gone at a third of the way.
constexpr float FogPerFarClip = 1.6f;

// Either a low alpha or the shader's name decides, so an opaque colour under a "Fade" shader is
// still blended. No material counts as opaque.
bool seeThrough(const Material* m) {
    if (!m) return false;
    const std::string& s = m->shader();
    return m->color().a < 0.99f || s.find("Transparent") != std::string::npos || s.find("Fade") != std::string::npos;
}

bool unlit(const Material* m) { return m && m->shader().find("Unlit") != std::string::npos; }

// What a surface asks of the mesh shader, one bit each (MeshVariant's first four).
enum SurfaceKind : uint8_t { Unlit = 1, Textured = 2, ReceivesShadows = 4, Shiny = 8 };

// Mesa's software rasterisers: they multisample on the CPU, so the edge filter stands in.
bool softwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string r(name);
    for (const char* s : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (r.find(s) != std::string::npos) return true;
    return false;
}

}  // namespace

struct Renderer::Impl {
    GlslDialect dialect = GlslDialect::Core330;
    MeshPrograms meshPrograms;
    ShaderProgram depthProgram, worldProgram, flareProgram, flatProgram, fillProgram, edgeProgram;
    bool software = false;
    SkyPass sky;
    MeshCache meshes;
    TextureCache textures;
    ShadowPass shadow;
    TextLabels labels;
    TransformHistory history;
    Drawables drawables;  // this frame's
    RenderTarget scene, resolved, map, flat;
    // emptyArray doubles as the ready mark: it stays 0 until build() has compiled every program,
    // and the drawing methods and the destructor do nothing while it is 0.
    unsigned emptyArray = 0, instanceBuffer = 0, lineArray = 0, lineBuffer = 0, quadArray = 0, quadBuffer = 0;
    // -1 matches no preset, so the first frame applies one.
    int appliedLevel = -1;
    RenderStats stats;

    // One mesh renderer this frame.
    struct Item {
        const MeshRenderer* renderer;
        // Points into the mesh cache, whose entries must stay where they are while the items are
        // in use.
        const GpuMesh* mesh;
        Mat4 model;
        Vec3 centre;
        float radius;
        uint32_t layerBit;
    };
    std::vector<Item> items;
    // One instanced draw: instances [first, first + count) of the instance buffer.
    struct Batch {
        const GpuMesh* mesh;
        size_t part;
        unsigned texture;
        uint8_t kind;
        size_t first, count;
        float nearest;
    };
    struct Entry {
        const GpuMesh* mesh;
        size_t part;
        unsigned texture;
        uint8_t kind;
        bool transparent;
        float depth;
        InstanceData data;
    };
    // What every mesh program of the view being drawn is given, set on a program the first
    // time the view uses it.
    struct ViewUniforms {
        uint64_t stamp = 0;
        Mat4 viewProj{1}, shadowMatrix{1};
        bool shadows = false;
        Vec3 sunDir{0, 1, 0}, sunColor{0}, skyAmbient{0}, groundAmbient{0}, cameraPos{0}, fogColor{0};
        float fogDensity = 0;
        bool vertexSun = false;
        int pixel = 0, vertex = 0;
        float wetness = 0, nightGlow = 0;
        Vec3 lampGrid{0};
        Vec4 vpos[MaxVertexLights], vcol[MaxVertexLights], vdir[MaxVertexLights];
    } view;
    bool programFailed = false;
    std::vector<Entry> entries;
    std::vector<InstanceData> instances;
    std::vector<Batch> opaque, transparent;
    LampGrid lampGrid;
    std::vector<RibbonVertex> rain;

    bool build(std::string& error);
    // `program` built from its sources the first time it is asked for; false (logged once) when
    // it does not build.
    bool ready(ShaderProgram& program, const char* name, const char* vertex, const char* fragment) {
        if (program.id()) return true;
        if (std::find(unbuilt.begin(), unbuilt.end(), &program) != unbuilt.end()) return false;
        std::string error;
        if (program.build(name, dialect, vertex, fragment, error)) return true;
        logError("A shader does not build; what it draws is left out: " + error);
        unbuilt.push_back(&program);
        return false;
    }
    std::vector<const ShaderProgram*> unbuilt;  // tried once, not tried again
    void applyPreset(const QualityPreset& p);
    void gather(const Engine& engine, float alpha);
    // The bounding spheres (centre, radius) of this frame's meshes.
    std::vector<Vec4> itemSpheres() const {
        std::vector<Vec4> out;
        for (const Item& it : items) out.emplace_back(it.centre, it.radius);
        return out;
    }
    void buildBatches(const Frustum& frustum, uint32_t layers, bool castersOnly, const Vec3& eye, int* drawn, int* culled);
    int drawBatches(const std::vector<Batch>& batches, ShaderProgram& program);
    // With the mesh shader's variant each batch's surfaces and the view call for.
    int drawMeshBatches(const std::vector<Batch>& batches);
    ShaderProgram* meshProgramFor(uint8_t kind);
    void setViewUniforms(ShaderProgram& p);
    // The frame's size at the preset's render scale.
    static void scaled(const QualityPreset& p, int width, int height, int& w, int& h) {
        w = std::max(1, int(std::lround(float(width) * std::clamp(p.renderScale, 0.25f, 1.0f))));
        h = std::max(1, int(std::lround(float(height) * std::clamp(p.renderScale, 0.25f, 1.0f))));
    }
    // A benchmark reference's own target at the current preset's render scale, bound and sized
    // `w` x `h`; returns the framebuffer it is stretched back onto afterwards.
    GLuint beginReference(const Engine& engine, int width, int height, int& w, int& h) {
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        const QualitySettings* q = engine.module<QualitySettings>();
        const QualityPreset& preset = QualitySettings::presets()[size_t(q ? q->level() : QualitySettings::DefaultLevel)];
        scaled(preset, width, height, w, h);
        flat.make(w, h, 0, false);
        return GLuint(target);
    }
    // The scaled frame onto the framebuffer `target`, stretched to `width` x `height`.
    void stretch(unsigned source, int w, int h, unsigned target, int width, int height) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, w == width && h == height ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
    }
    void setLights(const Engine& engine, const RenderView& v, const QualityPreset& p, float alpha);
    // Streaks of rain falling round the camera, each fixed in the world as the camera moves
    // (the world program and the line buffer bound).
    void drawRain(const Engine& engine, const RenderView& v, const SkyLight& light);
    // The map's view has no sky: its camera looks down on the ground.
    void renderView(const Engine& engine, const RenderView& v, const SkyLight& light, bool shadows, float fogDensity, float alpha,
                    bool mainView);
};

bool Renderer::Impl::build(std::string& error) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no current OpenGL context";
        return false;
    }
    if (std::string(version).find("OpenGL ES") != std::string::npos)
        dialect = GlslDialect::Es300;
    else if (glContextVersion() < 33) {
        error = std::string("OpenGL 3.3 is needed; the context is ") + version;
        return false;
    }
    software = softwareRasteriser();
    meshPrograms.setDialect(dialect);
    // The fullest lit variant and the unlit one: the mesh shader's every line is compiled once here.
    // The edge filter and the benchmarks' references are built when first drawn (a start
    // compiles only what a first frame may draw).
    MeshVariant full{false, true, true, true, 1, true, true};
    if (!meshPrograms.get(full, error) || !meshPrograms.get(MeshVariant{true, true, false, false, 0, false, true}, error) ||
        !depthProgram.build("shadow", dialect, shaders::DepthVertex, shaders::DepthFragment, error) || !sky.init(dialect, error) ||
        !worldProgram.build("line and label", dialect, shaders::WorldVertex, shaders::WorldFragment, error) ||
        !flareProgram.build("lens flare", dialect, shaders::FlareVertex, shaders::FlareFragment, error))
        return false;
    glGenVertexArrays(1, &emptyArray);
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &lineArray);
    glBindVertexArray(lineArray);
    glGenBuffers(1, &lineBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), reinterpret_cast<void*>(sizeof(Vec3)));
    glGenVertexArrays(1, &quadArray);
    glBindVertexArray(quadArray);
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    const float corners[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    std::string fontError;
    if (!labels.init(fontError)) logWarning("3D text is not drawn: " + fontError);
    return true;
}

void Renderer::Impl::applyPreset(const QualityPreset& p) { textures.setMipBias(p.textureMipBias); }

// Needs the drawables collected first. Places each active renderer once for the frame, so every
// pass uses the same matrices and spheres.
void Renderer::Impl::gather(const Engine& engine, float alpha) {
    items.clear();
    for (const MeshRenderer* r : drawables.meshes) {
        if (!r->isActiveAndEnabled() || r->mesh.empty()) continue;
        const GpuMesh& mesh = meshes.get(r->mesh);
        const SceneObject& o = r->object();
        const Mat4 model = history.world(engine, o, alpha);
        const Vec3 localCentre = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
        // The longest axis decides, so the sphere still covers a mesh scaled unevenly. A 1 m cube
        // has a half diagonal of 0.866; scaled by 1, 2 and 1 its radius becomes 1.73.
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        const float radius = glm::length(mesh.boundsMax() - mesh.boundsMin()) * 0.5f * scale;
        // The mask keeps the shift within 32 bits, as shifting further is undefined.
        items.push_back({r, &mesh, model, Vec3(model * Vec4(localCentre, 1)), radius, 1u << (o.layer() & 31)});
    }
}

void Renderer::Impl::buildBatches(const Frustum& frustum, uint32_t layers, bool castersOnly, const Vec3& eye, int* drawn, int* culled) {
    entries.clear();
    for (const Item& it : items) {
        if (!(it.layerBit & layers) || (castersOnly && !it.renderer->castShadows)) continue;
        if (!frustum.mayShow(it.centre, it.radius)) {
            if (culled) ++*culled;
            continue;
        }
        if (drawn) ++*drawn;
        const auto& materials = it.renderer->sharedMaterials;
        for (size_t part = 0; part < it.mesh->parts().size(); ++part) {
            const Material* m = materials.empty() ? nullptr : (part < materials.size() ? materials[part] : materials.front()).get();
            if (castersOnly && seeThrough(m)) continue;
            Entry e{it.mesh, part, 0, 0, seeThrough(m), glm::length(it.centre - eye), {}};
            e.texture = castersOnly ? 0 : textures.get(m && m->mainTexture() ? m->mainTexture()->name() : std::string());
            const Color c = m ? m->color() : Color{1, 1, 1, 1};
            e.data.model = it.model;
            e.data.color = Vec4(c.r, c.g, c.b, c.a);
            const float metallic = m ? m->getFloat("_Metallic") : 0.0f;
            const float smoothness = m ? m->getFloat("_Glossiness") + m->getFloat("_Smoothness") : 0.0f;
            // Then the share of its windows lit at night and how bright they glow.
            const float glow = m ? std::max(m->getFloat("_NightGlow"), 0.0f) : 0.0f;
            const float share = m && m->hasFloat("_NightGlowShare") ? m->getFloat("_NightGlowShare") : 1.0f;
            e.data.surface = Vec4(metallic, smoothness, share, glow);
            if (!castersOnly)
                e.kind = uint8_t((unlit(m) ? Unlit : 0) | (e.texture != textures.white() ? Textured : 0) |
                                 (it.renderer->receiveShadows ? ReceivesShadows : 0) | (metallic > 0 || smoothness > 0 ? Shiny : 0));
            entries.push_back(e);
        }
    }
    // Opaque draws grouped by what they share, each group's instances near to far; see-through
    // ones far to near, one by one.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.transparent != b.transparent) return b.transparent;
        if (a.transparent) return a.depth > b.depth;
        if (a.mesh != b.mesh) return a.mesh->order() < b.mesh->order();
        if (a.part != b.part) return a.part < b.part;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.depth < b.depth;
    });
    instances.clear();
    opaque.clear();
    transparent.clear();
    for (const Entry& e : entries) {
        std::vector<Batch>& list = e.transparent ? transparent : opaque;
        if (!e.transparent && !list.empty() && list.back().mesh == e.mesh && list.back().part == e.part &&
            list.back().texture == e.texture && list.back().kind == e.kind)
            ++list.back().count;
        else
            list.push_back({e.mesh, e.part, e.texture, e.kind, instances.size(), 1, e.depth});
        instances.push_back(e.data);
    }
    // Groups whose nearest instance is nearer go first, so the depth test turns away the
    // hidden pixels of what is drawn after them before they are shaded.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(InstanceData)), instances.data(), GL_STREAM_DRAW);
}

// The given program must already be in use. Returns the number of draw calls, not of instances.
int Renderer::Impl::drawBatches(const std::vector<Batch>& batches, ShaderProgram& program) {
    for (const Batch& b : batches) {
        const GpuPart& part = b.mesh->parts()[b.part];
        glBindVertexArray(part.vertexArray);
        // GL 3.3 has no base instance for this draw call, so the instance attributes are pointed
        // at the batch's first entry instead.
        GpuMesh::bindInstances(instanceBuffer, b.first * sizeof(InstanceData));
        // Texture 0 leaves unit 0 as the caller set it.
        if (b.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
        }
        program.set("uPartColor", part.baseColor);
        glDrawElementsInstanced(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    }
    return int(batches.size());
}

ShaderProgram* Renderer::Impl::meshProgramFor(uint8_t kind) {
    const MeshVariant variant{(kind & Unlit) != 0,
                              (kind & Textured) != 0,
                              view.shadows && (kind & ReceivesShadows),
                              (kind & Shiny) != 0,
                              view.pixel,
                              view.vertex > 0,
                              true,
                              view.vertexSun};
    std::string error;
    ShaderProgram* p = meshPrograms.get(variant, error);
    if (!p && !programFailed) {
        programFailed = true;
        logError("A mesh shader variant does not build; its meshes are not drawn: " + error);
    }
    return p;
}

void Renderer::Impl::setViewUniforms(ShaderProgram& p) {
    p.set("uViewProj", view.viewProj);
    p.set("uShadowMatrix", view.shadowMatrix);
    p.set("uMainTex", 0);
    p.set("uShadowMap", 1);
    p.set("uSunDir", view.sunDir);
    p.set("uSunColor", view.sunColor);
    p.set("uSkyAmbient", view.skyAmbient);
    p.set("uGroundAmbient", view.groundAmbient);
    p.set("uCameraPos", view.cameraPos);
    p.set("uFogColor", view.fogColor);
    p.set("uFogDensity", view.fogDensity);
    p.set("uWetness", view.wetness);
    p.set("uNightGlow", view.nightGlow);
    if (view.pixel) {
        p.set("uLampCells", 2);
        p.set("uLampData", 3);
        p.set("uLampGrid", view.lampGrid);
    }
    p.set("uVertexLightCount", view.vertex);
    if (view.vertex) {
        glUniform4fv(p.location("uVertexLightPos[0]"), view.vertex, &view.vpos[0].x);
        glUniform4fv(p.location("uVertexLightColor[0]"), view.vertex, &view.vcol[0].x);
        glUniform4fv(p.location("uVertexLightDir[0]"), view.vertex, &view.vdir[0].x);
    }
}

int Renderer::Impl::drawMeshBatches(const std::vector<Batch>& batches) {
    ShaderProgram* current = nullptr;
    int calls = 0;
    for (const Batch& b : batches) {
        ShaderProgram* p = meshProgramFor(b.kind);
        if (!p) continue;
        if (p != current) {
            p->use();
            current = p;
            uint64_t& stamp = meshPrograms.stampOf(*p);
            if (stamp != view.stamp) {
                setViewUniforms(*p);
                stamp = view.stamp;
            }
        }
        const GpuPart& part = b.mesh->parts()[b.part];
        glBindVertexArray(part.vertexArray);
        GpuMesh::bindInstances(instanceBuffer, b.first * sizeof(InstanceData));
        if (b.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
        }
        p->set("uPartColor", part.baseColor);
        glDrawElementsInstanced(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
        ++calls;
    }
    return calls;
}

void Renderer::Impl::setLights(const Engine& engine, const RenderView& v, const QualityPreset& p, float alpha) {
    // Street lamps and the traffic's headlights are lit from dusk to dawn.
    const DayCycle* day = engine.module<DayCycle>();
    const bool night = day ? day->lampsOn() : false;
    std::vector<LampGrid::Lamp> lamps;
    for (const Light* l : drawables.lights) {
        if (!l->lit() || l->type == "Directional" || (l->atNight && !night) || !(v.layers & (1u << (l->object().layer() & 31)))) continue;
        const Mat4 m = history.world(engine, l->object(), alpha);
        const Vec3 pos(m[3]);
        const Vec3 dir = glm::normalize(Vec3(m * Vec4(0, 0, 1, 0)));
        const bool spot = l->type == "Spot";
        const float cosHalf = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
        lamps.push_back({Vec4(pos, std::max(l->range, 0.01f)),
                         Vec4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, spot ? 1.0f : 0.0f),
                         Vec4(dir, cosHalf)});
    }
    // However many lamps there are, a pixel weighs the few its cell of the grid keeps: two at
    // the cheapest presets, up to four from High on.
    view.pixel = 0;
    view.vertex = 0;
    if (!lamps.empty()) {
        lampGrid.build(std::move(lamps), v.position, std::clamp(p.pixelLightCount + 2, 2, LampGrid::MaxSlots));
        lampGrid.upload();
        view.pixel = lampGrid.slots();
        view.lampGrid = Vec3(lampGrid.origin(), 1.0f / LampGrid::CellSize);
    }
    stats.pixelLights = view.pixel ? int(lampGrid.lampCount()) : 0;
    stats.vertexLights = 0;
}

void Renderer::Impl::drawRain(const Engine& engine, const RenderView& v, const SkyLight& light) {
    constexpr int Drops = 1400;
    constexpr float Across = 36, Tall = 18, Fall = 11, Streak = 0.7f;
    const Vec3 wind(0.8f, 0, 0.3f);
    const float t = float(std::fmod(engine.time().time, 3600.0));
    rain.clear();
    uint32_t h = 2166136261u;
    const auto next = [&h] {
        h = h * 1664525u + 1013904223u;
        return float(h >> 8) / float(1 << 24);
    };
    const auto wrap = [](float x, float span) { return x - span * std::floor(x / span); };
    for (int i = 0; i < Drops; ++i) {
        const float fx = next() * Across, fz = next() * Across, phase = next() * Tall, speed = Fall * (0.85f + 0.3f * next());
        // The drop's place in a box of the world that repeats every `Across` metres, taken
        // round the camera; its height falls through `Tall` metres and starts again.
        const float y = v.position.y + Tall * 0.5f - wrap(phase + t * speed, Tall);
        const float x = v.position.x + wrap(fx + wind.x * t - v.position.x, Across) - Across * 0.5f;
        const float z = v.position.z + wrap(fz + wind.z * t - v.position.z, Across) - Across * 0.5f;
        const Vec3 top(x, y, z);
        const Vec3 down = glm::normalize(Vec3(wind.x, -speed, wind.z)) * Streak;
        rain.push_back({top, Vec2(0, 0)});
        rain.push_back({top + down, Vec2(1, 0)});
    }
    // Pale against the day's sky, faint at night unless a lamp is near.
    const Vec3 c = glm::mix(Vec3(0.75f, 0.8f, 0.85f), light.skyAmbient * 2.0f + Vec3(0.08f), light.night);
    worldProgram.set("uColor", Vec4(c, 0.45f * std::clamp(light.rain, 0.0f, 1.0f)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.white());
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rain.size() * sizeof(RibbonVertex)), rain.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, GLsizei(rain.size()));
}

void Renderer::Impl::renderView(const Engine& engine, const RenderView& v, const SkyLight& light, bool shadows, float fogDensity,
                                float alpha, bool mainView) {
    const bool withSky = mainView;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearColor(light.ground.r * light.tint.r, light.ground.g * light.tint.g, light.ground.b * light.tint.b, 1);
    glClear(GL_DEPTH_BUFFER_BIT | (withSky ? 0 : GL_COLOR_BUFFER_BIT));
    int drawn = 0, culled = 0;
    buildBatches(Frustum(v.viewProj), v.layers, false, v.position, &drawn, &culled);
    const QualitySettings* q = engine.module<QualitySettings>();
    const QualityPreset& preset = q ? q->current() : QualitySettings::presets()[QualitySettings::DefaultLevel];
    ++view.stamp;
    view.viewProj = v.viewProj;
    view.shadowMatrix = shadow.shadowMatrix();
    view.shadows = shadows;
    view.sunDir = light.sunDirection;
    view.sunColor = light.sunColor;
    view.skyAmbient = light.skyAmbient;
    view.groundAmbient = light.groundAmbient;
    view.cameraPos = v.position;
    view.fogColor = light.fogColor;
    view.fogDensity = fogDensity;
    view.vertexSun = !preset.fineShading;
    view.wetness = light.wetness;
    view.nightGlow = light.night;
    setLights(engine, v, preset, alpha);
    if (view.pixel) lampGrid.bind(2, 3);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadow.texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.white());
    // Meshes are wound with cross(b - a, c - a) outwards; in the left-handed view that is clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    const int calls = drawMeshBatches(opaque);
    glDisable(GL_CULL_FACE);
    if (withSky) sky.draw(v.viewProj, light);
    if (mainView) {
        stats.meshesDrawn = drawn;
        stats.meshesCulled = culled;
        stats.drawCalls = calls;
    }

    // Lines, labels and flares over the opaque meshes.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    worldProgram.use();
    worldProgram.set("uViewProj", v.viewProj);
    worldProgram.set("uCameraPos", v.position);
    worldProgram.set("uFogColor", light.fogColor);
    worldProgram.set("uFogDensity", fogDensity);
    worldProgram.set("uTexture", 0);
    worldProgram.set("uAlphaTexture", 0);
    glBindVertexArray(lineArray);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    for (const LineRenderer* line : drawables.lines) {
        const SceneObject& o = line->object();
        if (!line->isActiveAndEnabled() || line->positions.size() < 2 || !(v.layers & (1u << (o.layer() & 31)))) continue;
        const Mat4 m = history.world(engine, o, alpha);
        std::vector<Vec3> points = line->positions;
        if (!line->useWorldSpace)
            for (Vec3& p : points) p = Vec3(m * Vec4(p, 1));
        const bool faceCamera = line->lineAlignment() == LineAlignment::View;
        const auto ribbon = buildRibbon(
            points, [line](float t) { return line->widthAt(t); }, faceCamera,
            faceCamera ? v.position : glm::normalize(Vec3(m * Vec4(0, 0, 1, 0))),
            RibbonStyle{std::clamp(line->numCornerVertices, 0, 16), std::clamp(line->numCapVertices, 0, 16)});
        if (ribbon.empty()) continue;
        const Material* mat = line->material.get();
        const Color c = mat ? mat->color() : Color{1, 1, 1, 1};
        worldProgram.set("uColor", Vec4(c.r, c.g, c.b, c.a));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures.get(mat && mat->mainTexture() ? mat->mainTexture()->name() : std::string()));
        glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ribbon.size() * sizeof(RibbonVertex)), ribbon.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(ribbon.size()));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (mainView && light.rain > 0) drawRain(engine, v, light);
    glDepthMask(GL_FALSE);
    labels.draw(engine, drawables.labels, history, alpha, v.layers, v.right, v.up, worldProgram);

    // See-through meshes, far to near.
    if (!transparent.empty()) {
        glEnable(GL_CULL_FACE);
        drawMeshBatches(transparent);
        glDisable(GL_CULL_FACE);
    }

    // Lamps' glows add light.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    flareProgram.use();
    flareProgram.set("uViewProj", v.viewProj);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(quadArray);
    for (const LensFlare* f : drawables.flares) {
        const SceneObject& o = f->object();
        if (!f->isActiveAndEnabled() || f->brightness <= 0 || !(v.layers & (1u << (o.layer() & 31)))) continue;
        const float pixels = FlarePixels * std::sqrt(std::min(f->brightness, 4.0f));
        flareProgram.set("uCentre", Vec3(history.world(engine, o, alpha)[3]));
        flareProgram.set("uHalfSize", Vec2(2 * pixels / float(viewport[2]), 2 * pixels / float(viewport[3])));
        flareProgram.set("uColor", Vec4(f->color.r, f->color.g, f->color.b, 1));
        flareProgram.set("uBrightness", std::min(f->brightness, 1.0f));
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    if (!impl_->emptyArray) return;  // never given a context
    impl_->scene.release();
    impl_->resolved.release();
    impl_->map.release();
    impl_->flat.release();
    glDeleteVertexArrays(1, &impl_->emptyArray);
    glDeleteVertexArrays(1, &impl_->lineArray);
    glDeleteVertexArrays(1, &impl_->quadArray);
    glDeleteBuffers(1, &impl_->instanceBuffer);
    glDeleteBuffers(1, &impl_->lineBuffer);
    glDeleteBuffers(1, &impl_->quadBuffer);
}

bool Renderer::init(std::string& error) { return impl_->build(error); }

void Renderer::afterStep(const Engine& engine) { impl_->history.record(engine); }

namespace {

// Takes the first lit directional light and turns its forward axis round to point towards the sun.
// Without one the result is empty and SkyLight::from() is told there is no sun.
std::optional<SkyLight::Sun> sceneSun(const Drawables& drawables) {
    for (const Light* l : drawables.lights)
        if (l->lit() && l->type == "Directional")
            return SkyLight::Sun{-l->object().forward(), Vec3(l->color.r, l->color.g, l->color.b) * l->intensity};
    return std::nullopt;
}

}  // namespace

void Renderer::draw(const Engine& engine, int width, int height, float alpha) {
    Impl& d = *impl_;
    if (!d.emptyArray || width <= 0 || height <= 0) return;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const QualitySettings* q = engine.module<QualitySettings>();
    const int level = q ? q->level() : QualitySettings::DefaultLevel;
    const QualityPreset& preset = QualitySettings::presets()[size_t(level)];
    if (level != d.appliedLevel) {
        d.applyPreset(preset);
        d.appliedLevel = level;
    }
    d.stats = RenderStats{};
    int w = 0, h = 0;
    Impl::scaled(preset, width, height, w, h);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A software rasteriser multisamples on the CPU at several times the cost of the frame:
    // there the edge filter over the finished frame smooths the edges instead.
    const bool edgeFilter = preset.antiAliasingSamples > 0 && (d.software || maxSamples < 2) &&
                            d.ready(d.edgeProgram, "edge filter", shaders::FillVertex, shaders::EdgeFilterFragment);
    const int samples = edgeFilter ? 0 : std::min(preset.antiAliasingSamples, int(maxSamples));
    d.scene.make(w, h, samples, edgeFilter);
    if (samples > 0) d.resolved.make(w, h, 0, false);
    d.stats.width = w;
    d.stats.height = h;
    d.stats.samples = samples;
    d.stats.edgeFilter = edgeFilter;
    d.shadow.setSmooth(preset.fineShading);
    d.textures.setSmooth(preset.fineShading);

    d.drawables.collect(engine);
    d.gather(engine, alpha);
    const Camera* camera = d.drawables.currentCamera();
    const RenderView view = mainViewOf(engine, d.history, alpha, float(width) / float(height), camera, d.itemSpheres());
    const Material* skyMaterial = nullptr;
    for (const Skybox* s : d.drawables.skies)
        if (!skyMaterial && s->isActiveAndEnabled() && s->material) skyMaterial = s->material.get();
    const SkyLight sky = SkyLight::from(skyMaterial, sceneSun(d.drawables), engine.module<DayCycle>());

    // The sun's shadow map around the near part of the view.
    const bool shadows = preset.shadowDistance > 0 && preset.shadowMapSize > 0;
    d.stats.shadows = shadows;
    if (shadows) {
        d.shadow.setup(preset.shadowMapSize, sky.sunDirection, view.position, view.forward, preset.shadowDistance);
        d.shadow.begin();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        d.buildBatches(Frustum(d.shadow.lightViewProj()), view.layers, true, view.position, nullptr, nullptr);
        d.depthProgram.use();
        d.depthProgram.set("uViewProj", d.shadow.lightViewProj());
        // The faces turned away from the sun cast: a closed mesh casts the same shadow, and the
        // ground and the roads, lying face up, fill none of the map.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_FRONT);
        d.stats.shadowDrawCalls = d.drawBatches(d.opaque, d.depthProgram);
        glCullFace(GL_BACK);
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // The map camera's layers into the minimap's texture.
    if (const Camera* mapCamera = mapCameraOf(d.drawables, camera)) {
        d.map.make(MapSize, MapSize, 0, true);
        glBindFramebuffer(GL_FRAMEBUFFER, d.map.framebuffer);
        glViewport(0, 0, MapSize, MapSize);
        const RenderView mapView = viewOf(d.history.world(engine, mapCamera->object(), alpha), mapCamera->fieldOfView, mapCamera->nearClip,
                                          mapCamera->farClip, 1.0f, mapCamera->cullingMask());
        // With the main view's variants (its shadows, no fog), so a first frame compiles no
        // programs of its own for the map.
        // The map reads the same by night and in any weather: lit as on a clear afternoon.
        d.renderView(engine, mapView, SkyLight::from(nullptr, std::nullopt), shadows, 0.0f, alpha, false);
        d.stats.mapDrawn = true;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, d.scene.framebuffer);
    glViewport(0, 0, w, h);
    d.renderView(engine, view, sky, shadows, sky.fogScale * FogPerFarClip / std::max(view.farClip, 50.0f), alpha, true);
    d.stats.meshPrograms = int(d.meshPrograms.built());

    // Onto the screen: the samples resolved, or the edges filtered, and scaled up to the window's size.
    if (edgeFilter) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        d.edgeProgram.use();
        d.edgeProgram.set("uFrame", 0);
        d.edgeProgram.set("uTexel", Vec2(1.0f / float(w), 1.0f / float(h)));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.scene.texture);
        glBindVertexArray(d.quadArray);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    } else {
        unsigned source = d.scene.framebuffer;
        if (samples > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, d.scene.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolved.framebuffer);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            source = d.resolved.framebuffer;
        }
        // What the interface drawn next expects to find: GL's defaults, the window's framebuffer.
        d.stretch(source, w, h, GLuint(target), width, height);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::drawReference(const Engine& engine, int width, int height) {
    Impl& d = *impl_;
    if (!d.emptyArray || width <= 0 || height <= 0) return;
    d.drawables.collect(engine);
    d.gather(engine, 1);
    const RenderView view = mainViewOf(engine, d.history, 1, float(width) / float(height), d.drawables.currentCamera(), d.itemSpheres());
    // Every instance of a mesh in one draw: no culling, no materials, no textures.
    d.instances.clear();
    std::vector<Impl::Batch> batches;
    std::vector<const Impl::Item*> order;
    for (const Impl::Item& it : d.items) order.push_back(&it);
    std::stable_sort(order.begin(), order.end(),
                     [](const Impl::Item* a, const Impl::Item* b) { return a->mesh->order() < b->mesh->order(); });
    for (size_t i = 0; i < order.size();) {
        // One draw per part of the mesh, over all of its instances.
        const GpuMesh* mesh = order[i]->mesh;
        const size_t first = d.instances.size();
        for (; i < order.size() && order[i]->mesh == mesh; ++i) d.instances.push_back({order[i]->model, Vec4(1), Vec4(0, 0, 0, 1)});
        for (size_t part = 0; part < mesh->parts().size(); ++part)
            batches.push_back({mesh, part, 0, 0, first, d.instances.size() - first, 0.0f});
    }
    glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.instances.size() * sizeof(InstanceData)), d.instances.data(), GL_STREAM_DRAW);
    glViewport(0, 0, width, height);
    glClearColor(0.5f, 0.6f, 0.7f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    // The mesh shader with all its surface code (texture, light, highlights) and no shadows,
    // lamps or fog, as this reference has always drawn.
    std::string error;
    ShaderProgram* program = d.meshPrograms.get(MeshVariant{false, true, false, true, 0, false, false}, error);
    if (!program) return;
    program->use();
    d.meshPrograms.stampOf(*program) = 0;  // its uniforms are this reference's now
    program->set("uViewProj", view.viewProj);
    program->set("uVertexLightCount", 0);
    program->set("uFogDensity", 0.0f);
    program->set("uMainTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.textures.white());
    d.drawBatches(batches, *program);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void Renderer::drawFlatReference(const Engine& engine, int width, int height) {
    Impl& d = *impl_;
    if (!d.emptyArray || width <= 0 || height <= 0 || !d.ready(d.flatProgram, "flat", shaders::DepthVertex, shaders::FlatFragment)) return;
    int w = 0, h = 0;
    const GLuint target = d.beginReference(engine, width, height, w, h);
    d.drawables.collect(engine);
    d.gather(engine, 1);
    const RenderView view = mainViewOf(engine, d.history, 1, float(width) / float(height), d.drawables.currentCamera(), d.itemSpheres());
    glBindFramebuffer(GL_FRAMEBUFFER, d.flat.framebuffer);
    glViewport(0, 0, w, h);
    glClearColor(0.5f, 0.6f, 0.7f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    d.buildBatches(Frustum(view.viewProj), view.layers, false, view.position, nullptr, nullptr);
    d.flatProgram.use();
    d.flatProgram.set("uViewProj", view.viewProj);
    d.flatProgram.set("uColor", Vec4(0.8f, 0.75f, 0.65f, 1));
    d.drawBatches(d.opaque, d.flatProgram);
    d.drawBatches(d.transparent, d.flatProgram);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    d.stretch(d.flat.framebuffer, w, h, target, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::drawFillFloor(const Engine& engine, int width, int height) {
    Impl& d = *impl_;
    if (!d.emptyArray || width <= 0 || height <= 0 || !d.ready(d.fillProgram, "fill", shaders::FillVertex, shaders::FlatFragment)) return;
    int w = 0, h = 0;
    const GLuint target = d.beginReference(engine, width, height, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, d.flat.framebuffer);
    glViewport(0, 0, w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    d.fillProgram.use();
    d.fillProgram.set("uColor", Vec4(0.5f, 0.6f, 0.7f, 1));
    glBindVertexArray(d.quadArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    d.stretch(d.flat.framebuffer, w, h, target, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Only the map the last frame drew: a scene without a map camera (the menu after the town) shows none.
unsigned Renderer::mapTexture() const { return impl_->stats.mapDrawn ? impl_->map.texture : 0; }
int Renderer::mapTextureSize() const { return mapTexture() ? MapSize : 0; }
const RenderStats& Renderer::stats() const { return impl_->stats; }
