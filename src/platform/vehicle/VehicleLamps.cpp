#include "platform/vehicle/VehicleLamps.h"

#include <algorithm>
#include <vector>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::VehicleLamps);

namespace {
constexpr float kPoolLift = 0.05f;  // above the road, so the pool does not flicker into it

Color Shade(const Color& c, float share) {
    return {std::min(c.x * share, 1.f), std::min(c.y * share, 1.f), std::min(c.z * share, 1.f), c.w};
}
}  // namespace

void VehicleLamps::Reflect(FieldVisitor& v) {
    v.Field("offShare", offShare);
    v.Field("tailShare", tailShare);
    v.Field("brakeBoost", brakeBoost);
    v.Field("brakeThreshold", brakeThreshold);
    v.Field("highBeam", highBeam);
    v.Field("poolLength", poolLength);
    v.Field("poolWidth", poolWidth);
    v.Field("poolLow", poolLow);
    v.Field("poolHigh", poolHigh);
    v.Field("poolColor", poolColor);
}

void VehicleLamps::OnCreate() {
    car_ = gameObject().GetComponentInParent<VehicleController>();
    if (!car_) return;
    Transform& root = car_->transform();
    std::vector<MeshRenderer*> renderers;
    root.gameObject().GetComponentsInChildren<MeshRenderer>(renderers, true);
    float frontZ = 0.f;
    for (MeshRenderer* r : renderers) {
        if (r->materialCount() == 0) continue;
        const std::string& name = r->sharedMaterial(0).name;
        if (name == "Headlight" && headCount_ < kMaxLamps) {
            headLit_[static_cast<size_t>(headCount_)] = r->sharedMaterial(0).color;
            heads_[static_cast<size_t>(headCount_++)] = r;
            frontZ = std::min(frontZ, root.InverseTransformPoint(r->transform().position()).z);
        } else if (name == "Taillight" && tailCount_ < kMaxLamps) {
            tailLit_[static_cast<size_t>(tailCount_)] = r->sharedMaterial(0).color;
            tails_[static_cast<size_t>(tailCount_++)] = r;
        }
    }
    if (headCount_ == 0) return;

    // The road under the car: the lowest wheel's centre less its radius.
    float groundY = 0.f;
    bool anyWheel = false;
    for (const VehicleWheel& w : car_->wheels)
        if (const Transform* p = w.pivot.Get()) {
            const float y = root.InverseTransformPoint(p->position()).y - (w.radius > 0.f ? w.radius : car_->tuning.wheelRadius);
            groundY = anyWheel ? std::min(groundY, y) : y;
            anyWheel = true;
        }
    // A soft spot of light stretched along the road ahead of the lamps (the
    // car's forward is -Z), added onto what lies under it.
    GameObject* go = GameObject::Create("HeadlightPool", &transform());
    go->transform().SetPosition(root.TransformPoint(Vec3(0.f, groundY + kPoolLift, frontZ - poolLength * 0.5f)));
    go->transform().SetRotation(root.rotation());
    go->transform().SetLocalScale(Vec3(poolWidth, 1.f, poolLength));
    Material m;
    m.name = "HeadlightPool";
    m.texture = Textures::SoftCircle();
    m.textureName = "SoftCircle";
    m.emissive = true;
    m.transparent = true;
    m.additive = true;
    m.color = poolColor;
    pool_ = go->AddComponent<MeshRenderer>(Meshes::Plane(), m);
    go->SetActive(false);
}

Color VehicleLamps::headlampColor(int i) const {
    if (i < 0 || i >= headCount_) return {};
    const Color& lit = headLit_[static_cast<size_t>(i)];
    return beam_ == 2 ? highBeam : beam_ == 1 ? lit : Shade(lit, offShare);
}

Color VehicleLamps::taillampColor(int i) const {
    if (i < 0 || i >= tailCount_) return {};
    const Color& lit = tailLit_[static_cast<size_t>(i)];
    return tail_ == Tail::Brake ? Shade(lit, brakeBoost) : tail_ == Tail::Lit ? Shade(lit, tailShare) : Shade(lit, offShare);
}

void VehicleLamps::Update() {
    // The lights key belongs to whoever drives the player's car.
    if (!car_ || !VehicleManager::Get().IsPlayer(car_)) return;
    if (const DrivingControls* controls = World::Current().FindService<DrivingControls>(); controls && controls->lightsPressed())
        car_->SwitchLights();
}

void VehicleLamps::LateUpdate() {
    if (!car_) return;
    const int beam = car_->highBeam ? 2 : car_->lowBeam ? 1 : 0;
    const Tail tail = car_->input().brake > brakeThreshold ? Tail::Brake : beam > 0 ? Tail::Lit : Tail::Off;
    if (shown_ && beam == beam_ && tail == tail_) return;
    Show(beam, tail);
}

void VehicleLamps::Show(int beam, Tail tail) {
    const bool headsChange = !shown_ || beam != beam_;
    beam_ = beam;
    tail_ = tail;
    shown_ = true;
    if (headsChange) {
        for (int i = 0; i < headCount_; ++i)
            if (MeshRenderer* r = heads_[static_cast<size_t>(i)].Get()) r->SetColor(headlampColor(i));
        if (pool_) {
            if (beam > 0) {
                Color c = poolColor;
                c.w = beam == 2 ? poolHigh : poolLow;
                pool_->SetColor(c);
            }
            if (pool_->gameObject().activeSelf() != (beam > 0)) pool_->gameObject().SetActive(beam > 0);
        }
    }
    for (int i = 0; i < tailCount_; ++i)
        if (MeshRenderer* r = tails_[static_cast<size_t>(i)].Get()) r->SetColor(taillampColor(i));
}

}  // namespace platform
