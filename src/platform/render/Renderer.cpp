// The 3D renderer. (Until the GL renderer lands this draws nothing.)
#include "platform/render/Renderer.h"

struct Renderer::Impl {};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(std::string& /*error*/) { return true; }

void Renderer::afterStep(const Engine& /*engine*/) {}

void Renderer::draw(const Engine& /*engine*/, int /*width*/, int /*height*/, float /*alpha*/) {}

unsigned Renderer::mapTexture() const { return 0; }
