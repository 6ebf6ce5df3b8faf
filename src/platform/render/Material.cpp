// Materials and their copies.
#include "platform/render/Material.h"

// Reads float properties with find, so asking never adds one, and copies materials under a marked
// name.
float Material::getFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Material> Material::copy() const {
    auto m = std::make_shared<Material>(*this);
    m->name_ = name_ + " (Instance)";
    return m;
}
