/*
 * Builds a fixed street scene in code from primitive meshes. BuildRenderDemo creates a root object
 * and hangs everything else under it. Part makes one mesh object with its own material, and
 * BuildCar groups such parts under one car object, so that placing or turning the car carries them
 * all. A part's scale is its size, so its centre and scale together decide where its faces lie.
 */
#include "app/demo/RenderDemo.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace app {

using namespace platform;

namespace {

// Position, scale and angles are relative to `parent`. The material is made afresh on each call,
// so the lamps can turn on emissive without touching other parts.
MeshRenderer* Part(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh, const Vec3& pos,
                   const Vec3& scale, const Color& color, const Vec3& euler = Vec3(0.f)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    go->transform().SetLocalEulerAngles(euler);
    Material m;
    m.name = name;
    m.color = color;
    return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
}

// Takes red, green and blue from the top byte down, with alpha fixed at 1: 0x2f80d0 gives about
// (0.18, 0.50, 0.82, 1).
Color Hex(uint32_t rgb) {
    return Color(float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, 1.f);
}

// A small hatchback from boxes and cylinders, facing -Z, wheels on y = 0.
GameObject* BuildCar(Transform* parent, const Vec3& pos, float yaw, const Color& paint) {
    GameObject* car = GameObject::Create("Car", parent);
    car->transform().SetLocalPosition(pos);
    car->transform().SetLocalEulerAngles(Vec3(0.f, yaw, 0.f));
    Transform* t = &car->transform();
    MeshRenderer* body = Part("Body", t, Meshes::Box(), {0.f, 0.62f, 0.f}, {1.8f, 0.55f, 4.0f}, paint);
    body->castBlobShadow = true;
    // The factor darkens the paint but scales alpha too; adding 0.08 brings an alpha of 0.92 back
    // to 1.
    Part("Cabin", t, Meshes::Box(), {0.f, 1.12f, 0.25f}, {1.55f, 0.5f, 2.1f}, paint * 0.92f + Color(0, 0, 0, 0.08f));
    const Color glass = Hex(0x1d2a36);
    Part("Windscreen", t, Meshes::Box(), {0.f, 1.12f, -0.83f}, {1.45f, 0.42f, 0.05f}, glass);
    Part("RearWindow", t, Meshes::Box(), {0.f, 1.12f, 1.31f}, {1.45f, 0.42f, 0.05f}, glass);
    Part("SideWindowL", t, Meshes::Box(), {-0.78f, 1.12f, 0.25f}, {0.03f, 0.38f, 1.9f}, glass);
    Part("SideWindowR", t, Meshes::Box(), {0.78f, 1.12f, 0.25f}, {0.03f, 0.38f, 1.9f}, glass);
    Part("Bumper", t, Meshes::Box(), {0.f, 0.42f, -2.02f}, {1.84f, 0.22f, 0.12f}, Hex(0x2b2b2e));
    Part("RearBumper", t, Meshes::Box(), {0.f, 0.42f, 2.02f}, {1.84f, 0.22f, 0.12f}, Hex(0x2b2b2e));
    for (int side = -1; side <= 1; side += 2) {
        MeshRenderer* lamp = Part("Headlight", t, Meshes::Box(), {0.6f * float(side), 0.72f, -2.01f},
                                  {0.38f, 0.16f, 0.04f}, Hex(0xfff6d8));
        lamp->material().emissive = true;
        MeshRenderer* tail = Part("TailLight", t, Meshes::Box(), {0.62f * float(side), 0.74f, 2.01f},
                                  {0.34f, 0.14f, 0.04f}, Hex(0xd8261c));
        tail->material().emissive = true;
        for (int axle = -1; axle <= 1; axle += 2) {
            const Vec3 at(0.86f * float(side), 0.36f, 1.3f * float(axle));
            // The quarter turn about Z lays the axis across the car, so the y scale of 0.28
            // becomes the tyre's width. A diameter of 0.72 centred at 0.36 just touches y = 0.
            Part("Wheel", t, Meshes::Cylinder(18), at, {0.72f, 0.28f, 0.72f}, Hex(0x1c1c1f), {0.f, 0.f, 90.f});
            // Narrower than the tyre but shifted 0.03 outwards, so its face lies 0.15 from the
            // wheel's centre against the tyre's 0.14 and stays visible.
            Part("Hub", t, Meshes::Cylinder(12), at + Vec3(0.03f * float(side), 0.f, 0.f), {0.38f, 0.24f, 0.38f},
                 Hex(0xb9bcc2), {0.f, 0.f, 90.f});
        }
    }
    return car;
}

}  // namespace

GameObject* BuildRenderDemo() {
    GameObject* root = GameObject::Create("RenderDemo");
    Transform* r = &root->transform();

    GameObject* sun = GameObject::Create("Sun", r);
    sun->transform().SetRotation(LookRotation(glm::normalize(Vec3(0.5f, -0.75f, -0.45f))));
    sun->AddComponent<Light>();

    GameObject* camGo = GameObject::Create("Camera", r);
    camGo->transform().SetPosition(Vec3(9.5f, 5.2f, 11.f));
    camGo->transform().LookAt(Vec3(0.f, 0.9f, -1.f));
    Camera* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 55.f;

    Part("Ground", r, Meshes::Plane(), {0.f, 0.f, 0.f}, {400.f, 1.f, 400.f}, Hex(0x8fae7a));
    // Spans y 0 to 0.02, which keeps its top off the ground plane, where two surfaces at one
    // height would flicker.
    Part("Road", r, Meshes::Box(), {0.f, 0.01f, -10.f}, {9.f, 0.02f, 120.f}, Hex(0x4a4d52));
    Part("Pavement", r, Meshes::Box(), {-6.f, 0.08f, -10.f}, {3.f, 0.16f, 120.f}, Hex(0xb9b4aa));
    Part("Pavement", r, Meshes::Box(), {6.f, 0.08f, -10.f}, {3.f, 0.16f, 120.f}, Hex(0xb9b4aa));

    // Buildings along the street.
    const uint32_t colours[] = {0xe8c07a, 0x8fb8de, 0xd98c7a, 0xc9c3b6, 0x9fc9a4, 0xe3a857};
    for (int i = 0; i < 6; ++i) {
        const float z = -8.f - float(i) * 11.f;
        // The remainder varies the heights the same way on each run: 6, 11, 16, 8.5, 13.5 and 6.
        // Centring at half the height keeps the foot at y = 0.
        const float h = 6.f + float((i * 7) % 5) * 2.5f;
        Part("Building", r, Meshes::Box(), {-12.5f, h * 0.5f, z}, {8.f, h, 9.f}, Hex(colours[i]));
        const float h2 = 5.f + float((i * 3) % 4) * 3.f;
        Part("Building", r, Meshes::Box(), {12.5f, h2 * 0.5f, z - 3.f}, {8.f, h2, 9.f}, Hex(colours[(i + 3) % 6]));
    }
    Part("Crate", r, Meshes::Box(), {-3.3f, 0.5f, 3.f}, {1.f, 1.f, 1.f}, Hex(0xc08a4a), {0.f, 20.f, 0.f});
    Part("Crate", r, Meshes::Box(), {-3.1f, 1.5f, 3.1f}, {1.f, 1.f, 1.f}, Hex(0xc9964f), {0.f, 35.f, 0.f});
    Part("Barrel", r, Meshes::Cylinder(16), {3.4f, 0.6f, 4.5f}, {0.8f, 1.2f, 0.8f}, Hex(0x2f6fb3));
    Part("Ball", r, Meshes::Sphere(20), {4.2f, 0.5f, 2.4f}, {1.f, 1.f, 1.f}, Hex(0xf2d24b));
    Part("Ramp", r, Meshes::Wedge(), {2.2f, 0.6f, -8.f}, {3.2f, 1.2f, 4.5f}, Hex(0xe07b39), {0.f, 180.f, 0.f});

    BuildCar(r, {-1.6f, 0.f, 0.5f}, 18.f, Hex(0xd3312b));
    BuildCar(r, {2.f, 0.f, -16.f}, -8.f, Hex(0x2f80d0));

    // A road guide: arrows lying on the road.
    GameObject* guide = GameObject::Create("RoadGuide", r);
    LineRenderer* line = guide->AddComponent<LineRenderer>();
    // Held at y = 0.03, just above the road's top at 0.02, so the flat line is not hidden by it.
    line->SetPositions({{0.8f, 0.03f, 6.f}, {0.6f, 0.03f, -4.f}, {-0.4f, 0.03f, -14.f}, {-1.5f, 0.03f, -30.f}});
    line->width = 1.2f;
    line->alignment = LineRenderer::Alignment::Flat;
    line->textureMode = LineRenderer::TextureMode::Tile;
    line->tileLength = 1.6f;  // arrows point along the route, from the first point on
    line->color = Hex(0xffd23c);
    line->material.texture = Textures::ArrowStripes();

    // Exhaust smoke from the red car.
    GameObject* smoke = GameObject::Create("Smoke", r);
    // Set in world space behind the red car, with the car's yaw of 18 repeated below. The smoke is
    // not a child of the car, so moving one means moving the other.
    smoke->transform().SetPosition(Vec3(-1.2f, 0.35f, 2.6f));
    smoke->transform().SetEulerAngles(Vec3(70.f, 18.f, 0.f));
    ParticleSystem* ps = smoke->AddComponent<ParticleSystem>();
    ps->rateOverTime = 18.f;
    ps->startLifetime = MinMax(1.2f, 1.8f);
    ps->startSpeed = MinMax(0.6f, 1.1f);
    ps->startSize = MinMax(0.25f, 0.4f);
    ps->endSizeFactor = 3.f;
    ps->startColor = Color(0.85f, 0.86f, 0.88f, 0.55f);
    ps->endColor = Color(0.9f, 0.9f, 0.92f, 0.f);
    ps->gravityModifier = -0.05f;
    ps->shapeAngle = 12.f;
    // Runs the smoke ahead so that the plume is there from the first frame. Two seconds outlast
    // the longest lifetime of 1.8, and the call comes last so that it uses the settings above.
    ps->Simulate(2.f);
    return root;
}

}  // namespace app
