#include "game/garage/CarPreviews.h"

#include <algorithm>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleCustomizer.h"

namespace game {

namespace {

// Where the picture is taken from, in the car's own frame (forward is -Z):
// in front and to its left, a little above the roof line.
constexpr platform::Vec3 kEye{-3.6f, 1.7f, -4.6f};
constexpr float kLookHeight = 0.45f;
constexpr float kFieldOfView = 34.f;
// A wheel on its own: lifted clear of the floor, seen along its axle.
constexpr float kRimHeight = 1.f;
constexpr platform::Vec3 kRimEye{1.6f, 0.25f, 0.5f};
constexpr float kRimFieldOfView = 30.f;
// The clear colour, which becomes transparent in the picture, with the blob
// shadow darkening it under the car: any shade of it is background.
constexpr uint8_t kKey[3] = {255, 0, 255};
bool IsKey(const uint8_t* p) { return p[1] <= 6 && p[0] >= 24 && (p[0] > p[2] ? p[0] - p[2] : p[2] - p[0]) <= 6; }

// The middle of the frame at the picture's aspect, averaged down to its size.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgba, int w, int h, int outW, int outH) {
    const float aspect = float(outW) / float(outH);
    int cropW = w, cropH = int(float(w) / aspect);
    if (cropH > h) cropH = h, cropW = int(float(h) * aspect);
    const int x0 = (w - cropW) / 2, y0 = (h - cropH) / 2;
    std::vector<uint8_t> out(size_t(outW) * outH * 4);
    // The captured rows run top first, a texture's bottom first.
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            const int sx0 = x0 + x * cropW / outW, sx1 = std::max(sx0 + 1, x0 + (x + 1) * cropW / outW);
            const int sy0 = y0 + y * cropH / outH, sy1 = std::max(sy0 + 1, y0 + (y + 1) * cropH / outH);
            unsigned sum[3] = {0, 0, 0}, n = 0, solid = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n) {
                    const uint8_t* p = &rgba[(size_t(sy) * w + sx) * 4];
                    if (IsKey(p)) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++solid;
                }
            uint8_t* o = &out[(size_t(outH - 1 - y) * outW + x) * 4];
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(sum[c] / std::max(solid, 1u));
            o[3] = uint8_t(255u * solid / std::max(n, 1u));
        }
    return out;
}

}  // namespace

std::shared_ptr<platform::Texture> CarPreviews::Shoot(const platform::Vec3& from, const platform::Vec3& look,
                                                     float fieldOfView) {
    platform::Renderer* renderer = platform::Renderer::Current();
    if (!renderer) return nullptr;
    platform::GameObject* eye = platform::GameObject::Create("PreviewCamera");
    eye->transform().SetPosition(from);
    eye->transform().LookAt(look);
    auto* cam = eye->AddComponent<platform::Camera>();
    cam->SetFieldOfView(fieldOfView);
    cam->clearMode = platform::Camera::ClearMode::SolidColor;
    cam->backgroundColor = platform::Color(kKey[0] / 255.f, kKey[1] / 255.f, kKey[2] / 255.f, 1.f);
    platform::Camera* main = platform::Camera::main();
    platform::Camera::SetMain(cam);
    std::vector<platform::GameObject*> hidden;
    for (const std::string& name : hiddenObjects)
        if (platform::GameObject* go = platform::GameObject::Find(name); go && go->activeSelf()) {
            go->SetActive(false);
            hidden.push_back(go);
        }

    // Drawn into the frame that is about to be drawn over anyway; nothing
    // of it reaches the screen.
    renderer->drawOverlay = false;
    renderer->RenderFrame(1.f);
    renderer->drawOverlay = true;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::shared_ptr<platform::Texture> picture;
    if (platform::Screenshot::Capture(rgba, w, h) && w > 0 && h > 0)
        picture = platform::Texture::Create(kWidth, kHeight, Shrink(rgba, w, h, kWidth, kHeight));

    for (platform::GameObject* go : hidden) go->SetActive(true);
    platform::Camera::SetMain(main);
    platform::GameObject::DestroyImmediate(eye);
    return picture;
}

void CarPreviews::Render(platform::VehicleController& car) {
    if (!platform::Renderer::Current() || pictures_.count(car.vehicleId)) return;
    const platform::Vec3 at = car.transform().position();
    const platform::Quat turn = car.transform().rotation();
    if (auto picture = Shoot(at + turn * kEye, at + platform::Vec3(0.f, kLookHeight, 0.f), kFieldOfView))
        pictures_[car.vehicleId] = std::move(picture);
}

void CarPreviews::RenderRims(const platform::Vec3& at) {
    const platform::WheelModelList* models = platform::VehicleCustomizer::Models();
    if (!platform::Renderer::Current() || !models) return;
    for (size_t i = 0; i < models->models.size(); ++i) {
        const int rimId = static_cast<int>(i) + 1;
        if (rimPictures_.count(rimId)) continue;
        const platform::Vec3 centre = at + platform::Vec3(0.f, kRimHeight, 0.f);
        platform::GameObject* wheel = platform::Content::Instantiate(models->models[i].templateName, centre,
                                                                      platform::Quat(1.f, 0.f, 0.f, 0.f));
        if (!wheel) continue;  // the loader has said why
        // The axle is X: seen from the side, a little from the front.
        if (auto picture = Shoot(centre + kRimEye, centre, kRimFieldOfView)) rimPictures_[rimId] = std::move(picture);
        platform::GameObject::DestroyImmediate(wheel);
    }
}

std::shared_ptr<platform::Texture> CarPreviews::RimPicture(int rimId) const {
    const auto it = rimPictures_.find(rimId);
    return it == rimPictures_.end() ? nullptr : it->second;
}

std::shared_ptr<platform::Texture> CarPreviews::Picture(int carId) const {
    const auto it = pictures_.find(carId);
    return it == pictures_.end() ? nullptr : it->second;
}

}  // namespace game
