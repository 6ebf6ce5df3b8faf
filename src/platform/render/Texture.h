// A texture, known by its name: the image assets/textures/NAME.png (read when something
// draws it; headless runs need only the name).
#pragma once
#include <memory>
#include <string>

class Texture {
public:
    explicit Texture(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

using TextureRef = std::shared_ptr<const Texture>;
