// What the paint sliders write on a material: the standard shader, looked up by name each
// time, and its metallic property.
#pragma once
#include "platform/render/Material.h"

namespace workshop {

inline constexpr const char* PaintShader = "Standard";
inline constexpr const char* MetallicProperty = "_Metallic";

inline void setMetallic(Material& m, float value) {
    m.setShader(PaintShader);
    m.setFloat(MetallicProperty, value);
}

}  // namespace workshop
