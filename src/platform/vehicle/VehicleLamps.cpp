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
constexpr float kPoolLift = 0.04f;    // above the road, so the pool does not flicker into it
constexpr float kPoolBehind = 0.25f;  // share of the pool's length that lies behind the lamps, under the car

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
    float frontZ = 0.f;  // the lamps' front, in the car's space (forward is -Z)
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
    for (const VehicleWheel& w : car_->wheels)
        if (const Transform* p = w.pivot.Get(); p && w.front) {
            lampsAhead_ = std::max(lampsAhead_, root.InverseTransformPoint(p->position()).z - frontZ);
        }

    // A soft spot of light stretched along the road ahead of the lamps,
    // added onto what lies under it.
    GameObject* go = GameObject::Create("HeadlightPool", &transform());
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

void VehicleLamps::PlacePool() {
    // The road is where the tyres touch it: the pool lies on the plane of
    // the front and rear wheels' lowest points, so the body's pitch and roll
    // on its springs do not tip it into the road.
    Vec3 front(0.f), rear(0.f);
    int fronts = 0, rears = 0;
    const Vec3 up = car_->transform().up();
    for (int i = 0; i < car_->wheelCount(); ++i) {
        const VehicleWheel& w = car_->wheels[static_cast<size_t>(i)];
        const Transform* p = w.pivot.Get();
        if (!p || car_->wheelDetached(i)) continue;
        const Vec3 low = p->position() - up * (w.radius > 0.f ? w.radius : car_->tuning.wheelRadius);
        if (w.front) front += low, ++fronts;
        else rear += low, ++rears;
    }
    Transform& t = pool_->transform();
    if (fronts == 0 || rears == 0) return;  // a car on fewer wheels keeps the pool where it was
    front /= static_cast<float>(fronts);
    rear /= static_cast<float>(rears);
    const Vec3 along = front - rear;
    if (glm::dot(along, along) < 1e-6f) return;
    const Vec3 ahead = glm::normalize(along);
    const Vec3 normal = glm::normalize(glm::cross(car_->transform().right(), ahead));
    const Vec3 centre = front + ahead * (lampsAhead_ + poolLength * (0.5f - kPoolBehind)) + normal * kPoolLift;
    t.SetPositionAndRotation(centre, LookRotation(ahead, normal));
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
    if (!shown_ || beam != beam_ || tail != tail_) Show(beam, tail);
    if (pool_ && beam_ > 0) PlacePool();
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
