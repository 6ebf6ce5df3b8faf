// The on-screen interface. (Until the interface lands this draws nothing.)
#include "platform/ui/UiLayer.h"

struct UiLayer::Impl {};

UiLayer::UiLayer() : impl_(std::make_unique<Impl>()) {}
UiLayer::~UiLayer() = default;

bool UiLayer::init(std::string& /*error*/) { return true; }
void UiLayer::pointer(const UiPointer& /*p*/) {}
void UiLayer::key(const std::string& /*name*/, bool /*down*/) {}
void UiLayer::text(const std::string& /*utf8*/) {}
bool UiLayer::wantsKeyboard() const { return false; }
bool UiLayer::wantsPointer() const { return false; }
void UiLayer::draw(Engine& /*engine*/, int /*width*/, int /*height*/, unsigned /*mapTexture*/) {}
