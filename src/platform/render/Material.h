// A material: a shader by name, a main texture, a colour and float properties by name
// ("_Metallic"). Materials are shared: changing one changes every renderer that uses it,
// unless a renderer made its own copy (MeshRenderer::material).
#pragma once
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <map>
#include <memory>
#include <string>

class Material {
public:
    explicit Material(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::string& shader() const { return shader_; }
    void setShader(std::string shaderName) { shader_ = std::move(shaderName); }
    const TextureRef& mainTexture() const { return mainTexture_; }
    void setMainTexture(TextureRef t) { mainTexture_ = std::move(t); }
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }

    // A float property; 0 when the material has none of that name.
    float getFloat(const std::string& property) const;
    void setFloat(const std::string& property, float value) { floats_[property] = value; }
    bool hasFloat(const std::string& property) const { return floats_.count(property) > 0; }
    const std::map<std::string, float>& floats() const { return floats_; }

    // An independent copy (" (Instance)" added to the name).
    std::shared_ptr<Material> copy() const;

private:
    std::string name_;
    std::string shader_ = "Standard";
    TextureRef mainTexture_;
    Color color_{1, 1, 1, 1};
    std::map<std::string, float> floats_;
};

using MaterialRef = std::shared_ptr<Material>;
