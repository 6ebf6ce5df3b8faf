// The mesh shader's variants, each built the first time a draw asks for it: the surface's
// kind (unlit, textured, shadowed, shiny) and the frame's lights and fog pick one, so a draw
// runs no code whose result it would throw away.
#pragma once
#include "platform/render/ShaderProgram.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct MeshVariant {
    bool unlit = false;
    bool textured = false;
    bool shadows = false;
    bool shiny = false;
    int pixelLights = 0;  // a constant count, 0 to 8
    bool vertexLights = false;
    bool fog = false;
    bool vertexSun = false;  // taken only by a lit, dull surface without lamps per pixel

    uint32_t key() const;
    std::string defines() const;
};

class MeshPrograms {
public:
    void setDialect(GlslDialect dialect) { dialect_ = dialect; }
    // The variant's program, built on first use; null (with the compiler's words in `error`)
    // when it does not build.
    ShaderProgram* get(const MeshVariant& variant, std::string& error);
    // Programs built so far.
    size_t built() const { return programs_.size(); }
    // Each program remembers which view last set its uniforms (the renderer's count of views).
    uint64_t& stampOf(const ShaderProgram& program) { return stamps_[&program]; }

private:
    GlslDialect dialect_ = GlslDialect::Core330;
    std::map<uint32_t, std::unique_ptr<ShaderProgram>> programs_;
    std::map<const ShaderProgram*, uint64_t> stamps_;
};
