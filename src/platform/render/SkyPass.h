// The sky behind everything: its colours by the hour, clouds from a small baked texture that
// turn with the sky's rotation, the sun's disc and glow, and the ground's colour below the
// horizon. Drawn after the opaque meshes at the far plane, so only the pixels nothing covers
// pay for it.
#pragma once
#include "platform/core/Math.h"
#include "platform/render/ShaderProgram.h"

#include <string>

struct SkyLight;

class SkyPass {
public:
    ~SkyPass();
    bool init(GlslDialect dialect, std::string& error);
    // Needs depth testing on (less or equal) with the depth buffer as the meshes left it.
    void draw(const Mat4& viewProj, const SkyLight& sky);

private:
    ShaderProgram program_;
    unsigned clouds_ = 0;
    unsigned emptyArray_ = 0;
};
