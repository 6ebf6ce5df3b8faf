// Building the mesh shader's variants from one source with #defines in front.
#include "platform/render/MeshPrograms.h"

#include "platform/render/ShaderSources.h"

#include <algorithm>

// Turns a set of surface and frame options into a built shader program, kept under a packed
// number. get() looks the key up and, on a miss, puts the text from defines() in front of both
// shader stages and builds them. The two must stay in step: variants whose defines differ need
// different keys, or a draw gets the wrong program. Textured with fog and 2 pixel lights gives 2 +
// 32 + 512 = 546.
uint32_t MeshVariant::key() const {
    return uint32_t(unlit) | uint32_t(textured) << 1 | uint32_t(shadows) << 2 | uint32_t(shiny) << 3 | uint32_t(vertexLights) << 4 |
           uint32_t(fog) << 5 | uint32_t(vertexSun && !unlit && !shiny && pixelLights == 0) << 6 |
           uint32_t(std::clamp(pixelLights, 0, 8)) << 8;
}

std::string MeshVariant::defines() const {
    // An unlit surface has no use for lights, shadows or highlights.
    const bool lit = !unlit;
    return "#define UNLIT " + std::to_string(int(unlit)) + "\n#define TEXTURED " + std::to_string(int(textured)) + "\n#define SHADOWS " +
           std::to_string(int(lit && shadows)) + "\n#define SHINY " + std::to_string(int(lit && shiny)) + "\n#define PIXEL_LIGHTS " +
           std::to_string(lit ? std::clamp(pixelLights, 0, 8) : 0) + "\n#define VERTEX_LIGHTS " + std::to_string(int(lit && vertexLights)) +
           "\n#define FOG " + std::to_string(int(fog)) + "\n#define VERTEX_SUN " +
           std::to_string(int(lit && vertexSun && !shiny && pixelLights == 0)) + "\n";
}

ShaderProgram* MeshPrograms::get(const MeshVariant& variant, std::string& error) {
    const uint32_t key = variant.key();
    if (auto it = programs_.find(key); it != programs_.end()) return it->second.get();
    auto program = std::make_unique<ShaderProgram>();
    const std::string defines = variant.defines();
    // Only a program that builds is stored, so a failing variant is tried again at each request.
    if (!program->build("mesh (" + std::to_string(key) + ")", dialect_, defines + shaders::MeshVertex, defines + shaders::MeshFragment,
                        error))
        return nullptr;
    return programs_.emplace(key, std::move(program)).first->second.get();
}
