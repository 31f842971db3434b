#include "platform/render/Renderer.h"

#include "platform/render/Window.h"

namespace platform {

struct Renderer::Impl {
    Window* window = nullptr;
    Stats stats;
};

namespace {
Renderer* current = nullptr;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() {
    if (current == this) current = nullptr;
}
std::unique_ptr<Renderer> Renderer::Create(Window& window, std::string*) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl_->window = &window;
    current = r.get();
    return r;
}
Renderer* Renderer::Current() { return current; }
void Renderer::OnRender(float alpha) { RenderFrame(alpha); }
void Renderer::OnObjectDestroyed(GameObject&) {}
void Renderer::RenderFrame(float) {}
void Renderer::SetPoseInterpolator(PoseInterpolator) {}
void Renderer::SetGroundQuery(GroundQuery) {}
const Renderer::Stats& Renderer::stats() const { return impl_->stats; }
bool Renderer::isGles() const { return impl_->window->isGles(); }
Window& Renderer::window() const { return *impl_->window; }

}  // namespace platform
