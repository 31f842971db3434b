/*
 * Builds a square city around the origin from a few sizes and a seed when the component is
 * created. StreetCentre, BlockCentre and HalfExtent give the grid that the ground, blocks,
 * harbour, road paint and traffic lanes are all laid out on, so these parts line up as long as
 * they keep using them. The random sizes, colours and positions come from one generator, which
 * makes the order of the building steps part of the result. Along the way the flat drivable areas
 * are collected as triangles in driveVertices_ and driveIndices_.
 */
#include "game/world/CityBuilder.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/LaneContainer.h"

using namespace platform;

namespace game {
namespace {

// Takes 0xRRGGBB and gives channels from 0 to 1 with full alpha: 0xd9c7a7 becomes about (0.85,
// 0.78, 0.65).
Color Hex(unsigned rgb) {
    return Color(((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, 1.f);
}

// Facades: warm plaster, brick, glass blues, concrete.
const unsigned kFacades[] = {0xd9c7a7, 0xc98f6b, 0xb5573f, 0x8fa9c4, 0x6f8fb0, 0xe3ddd0, 0xa3a7ad,
                             0xcfb58a, 0x9b6b55, 0x7d9aa0, 0xe6d3b3, 0x5f7591};
const Color kAsphalt = Hex(0x3b3e44);
const Color kSidewalk = Hex(0x9d9a94);
const Color kGrass = Hex(0x5e9a48);
const Color kPlaza = Hex(0x8c8a85);
const Color kMarking = Hex(0xeeeeea);
const Color kAvenueLine = Hex(0xf2c230);

// The match is on exact text, so block 2, 3 is found as "2,3" but not as "2, 3".
bool Listed(const std::vector<std::string>& list, int x, int z) {
    char key[16];
    std::snprintf(key, sizeof key, "%d,%d", x, z);
    return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

void CityBuilder::Reflect(FieldVisitor& v) {
    // Past these the city is no longer one a car can cross, and the object
    // count grows with the square of the blocks.
    v.Field("blocks", blocks, 1, kMaxBlocks);
    v.Field("blockSize", blockSize, 20.f, 500.f);
    v.Field("streetWidth", streetWidth, 8.f, 60.f);
    // A row number above blocks matches no street, and the city then has no avenue.
    v.Field("avenueRow", avenueRow, 0, kMaxBlocks);
    long s = static_cast<long>(seed);
    v.Field("seed", s, 0L, static_cast<long>(std::numeric_limits<uint32_t>::max()));
    seed = static_cast<uint32_t>(s);
    v.Field("streetSpeed", streetSpeed, 1.f, 60.f);
    v.Field("avenueSpeed", avenueSpeed, 1.f, 60.f);
    v.Field("parks", parks);
    v.Field("plazas", plazas);
    v.Field("hills", hills);
    v.Field("groundLayer", groundLayer, 0, 31);
}

// There is one street more than there are blocks, as streets also run along the outer edges. With
// 4 blocks of 100 m and 20 m streets, the city is 400 + 100 = 500 m across and this gives 250.
float CityBuilder::HalfExtent() const {
    return (static_cast<float>(blocks) * blockSize + static_cast<float>(blocks + 1) * streetWidth) * 0.5f;
}

// Valid for i from 0 to blocks. In the same 500 m city, street 0 lies at -250 + 10 = -240 and
// street 4 at -240 + 4 * 120 = 240.
float CityBuilder::StreetCentre(int i) const {
    return -HalfExtent() + streetWidth * 0.5f + static_cast<float>(i) * (blockSize + streetWidth);
}

// Block x lies between streets x and x + 1, so its centre is half a pitch past street x: -240 + 60
// = -180 for the first block of that city.
Vec3 CityBuilder::BlockCentre(int x, int z) const {
    const float half = (blockSize + streetWidth) * 0.5f;
    return Vec3(StreetCentre(x) + half, 0.f, StreetCentre(z) + half);
}

// A block named in more than one list takes the first match, in the order park, plaza, hill.
// Blocks in none of them get towers.
CityBuilder::Kind CityBuilder::KindOf(int x, int z) const {
    if (Listed(parks, x, z)) return Kind::Park;
    if (Listed(plazas, x, z)) return Kind::Plaza;
    if (Listed(hills, x, z)) return Kind::Hill;
    return Kind::Towers;
}

// Each call moves the shared generator on, so adding, dropping or reordering a call changes
// everything drawn after it. The distribution's algorithm is left to the standard library, so one
// seed need not give the same city on every platform.
float CityBuilder::Rand(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

// The mesh and the collider get their size from the object's scale. A child would inherit that
// stretch, which is why windows and roofs are made siblings of their building. centre is the
// middle of the box, not its foot.
GameObject* CityBuilder::Box(const std::string& name, const Vec3& centre, const Vec3& size, const Color& colour,
                             bool collider, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(groundLayer);
    go->transform().SetLocalPosition(centre);
    go->transform().SetLocalScale(size);
    Material m;
    m.name = name;
    m.color = colour;
    go->AddComponent<MeshRenderer>(Meshes::Box(), m);
    if (collider) go->AddComponent<BoxCollider>();
    return go;
}

// base is the middle of the ramp's foot, so the object is raised by half its height: a 3 m ramp
// with its base at 6 has its centre at 7.5. The collider is a unit wedge that the object's scale
// stretches along with the mesh.
void CityBuilder::Ramp(const std::string& name, const Vec3& base, float yawDeg, const Vec3& size, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetTag("Ramp");
    go->SetLayer(groundLayer);
    go->transform().SetLocalPosition(base + Vec3(0.f, size.y * 0.5f, 0.f));
    go->transform().SetLocalEulerAngles({0.f, yawDeg, 0.f});
    go->transform().SetLocalScale(size);
    Material m;
    m.name = "Ramp";
    m.color = Hex(0xe0783a);
    go->AddComponent<MeshRenderer>(Meshes::Wedge(), m);
    go->AddComponent<ConvexCollider>()->SetWedge(Vec3(1.f));
}

// The corners must go round the quad as the callers give them: -x-z, -x+z, +x+z, +x-z. The
// triangles a, b, c and a, c, d then face up; the other way round they would face down. base is
// read before the insertion, so it is the index of a.
void CityBuilder::AddDriveQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const auto base = static_cast<uint32_t>(driveVertices_.size());
    driveVertices_.insert(driveVertices_.end(), {a, b, c, d});
    driveIndices_.insert(driveIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void CityBuilder::OnCreate() {
    // Seeding and clearing here makes the result depend on the fields alone. The blocks draw
    // random numbers first, x running fastest, and the harbour after them; the ground, paint and
    // traffic draw none. Changing one block's kind can therefore alter the blocks after it and the
    // containers.
    rng_.seed(seed);
    driveVertices_.clear();
    driveIndices_.clear();
    buildings_ = 0;
    Transform* root = &transform();
    BuildGround(root);
    Transform* blocksRoot = &GameObject::Create("Blocks", root)->transform();
    for (int z = 0; z < blocks; ++z)
        for (int x = 0; x < blocks; ++x) BuildBlock(x, z, blocksRoot);
    BuildHarbour(root);
    BuildMarkings(root);
    BuildTraffic(root);
    Log::Info("City built: {} blocks a side, {:.0f} m across, {} buildings", blocks, HalfExtent() * 2.f, buildings_);
}

void CityBuilder::BuildGround(Transform* root) {
    const float h = HalfExtent();
    // Asphalt everywhere; blocks sit on it. The ground runs 40 m past the edges.
    Box("Ground", {0.f, -0.5f, 0.f}, {2.f * h + 80.f, 1.f, 2.f * h + 80.f}, kAsphalt, true, root);
    const float e = h;  // streets: full-length strips for the navigation mesh
    for (int i = 0; i <= blocks; ++i) {
        const float c = StreetCentre(i), w = streetWidth * 0.5f;
        // One strip along X and one along Z for each street number. They overlap at the
        // intersections.
        AddDriveQuad({-e, 0, c - w}, {-e, 0, c + w}, {e, 0, c + w}, {e, 0, c - w});
        AddDriveQuad({c - w, 0, -e}, {c - w, 0, e}, {c + w, 0, e}, {c + w, 0, -e});
    }
}

void CityBuilder::BuildBlock(int x, int z, Transform* parent) {
    const Vec3 c = BlockCentre(x, z);
    char name[32];
    std::snprintf(name, sizeof name, "Block_%d_%d", x, z);
    GameObject* block = GameObject::Create(name, parent);
    Transform* t = &block->transform();
    const float inner = blockSize - 8.f;  // 4 m of sidewalk on every side
    switch (KindOf(x, z)) {
        case Kind::Towers:
            // The slab is 0.2 m high and stands on the asphalt at 0, so its top is at 0.2.
            // Buildings and trees start from that height.
            Box("Sidewalk", {c.x, 0.1f, c.z}, {blockSize, 0.2f, blockSize}, kSidewalk, true, t);
            BuildTowers(c, inner, t);
            break;
        case Kind::Park:
            Box("Sidewalk", {c.x, 0.1f, c.z}, {blockSize, 0.2f, blockSize}, kSidewalk, true, t);
            // Spans 0.20 to 0.24, just above the sidewalk. It has no collider, so things rest on
            // the sidewalk's collider beneath it.
            Box("Lawn", {c.x, 0.22f, c.z}, {inner, 0.04f, inner}, kGrass, false, t);
            BuildPark(c, inner, t);
            break;
        case Kind::Plaza:
            // Flush with the street so cars roll straight in.
            Box("Plaza", {c.x, 0.01f, c.z}, {blockSize, 0.02f, blockSize}, kPlaza, false, t);
            AddDriveQuad({c.x - blockSize / 2, 0, c.z - blockSize / 2}, {c.x - blockSize / 2, 0, c.z + blockSize / 2},
                         {c.x + blockSize / 2, 0, c.z + blockSize / 2}, {c.x + blockSize / 2, 0, c.z - blockSize / 2});
            BuildPlaza(c, inner, t);
            break;
        case Kind::Hill:
            Box("Plaza", {c.x, 0.01f, c.z}, {blockSize, 0.02f, blockSize}, kPlaza, false, t);
            BuildHill(c, inner, t);
            break;
    }
}

void CityBuilder::BuildTowers(const Vec3& c, float inner, Transform* parent) {
    // Two by two lots; now and then two lots make one wide building.
    const float lot = inner / 2.f;
    // Near 1 in the middle of the city and smaller further out, to make the skyline rise towards
    // the centre. In the 500 m city a corner block at (-180, -180) is about 255 m out, and 1 - 255
    // / 375 gives 0.32.
    const float centreBias = 1.f - glm::length(Vec2(c.x, c.z)) / (HalfExtent() * 1.5f);
    for (int lz = 0; lz < 2; ++lz) {
        for (int lx = 0; lx < 2; ++lx) {
            // The first lot of a row alone may be wide; for the second, lx == 0 fails and no
            // random number is drawn. With inner at 92 a normal building is 32 to 40 m wide and a
            // wide one 78 to 86 m.
            const bool wide = lx == 0 && Rand(0.f, 1.f) < 0.25f;
            const float w = (wide ? inner : lot) - Rand(6.f, 14.f);
            const float d = lot - Rand(6.f, 14.f);
            // A wide building is centred on the block, the others on their own lot: 23 m to either
            // side of the centre when inner is 92.
            const float cx = c.x - inner / 2.f + (wide ? inner / 2.f : lot * (static_cast<float>(lx) + 0.5f));
            const float cz = c.z - inner / 2.f + lot * (static_cast<float>(lz) + 0.5f);
            // The second part grows with centreBias, so towers stay below about 98 m in the very
            // centre and about 50 m where the bias is 0.32.
            const float h = Rand(10.f, 28.f) + Rand(0.f, 70.f) * std::max(0.f, centreBias) * Rand(0.3f, 1.f);
            // The cast drops the fraction, so 0 to 11.99 gives the indices 0 to 11 of the twelve
            // facades. Both must change together.
            const Color facade = Hex(kFacades[static_cast<size_t>(Rand(0.f, 11.99f))]);
            Transform* b = &Box("Building", {cx, 0.2f + h / 2.f, cz}, {w, h, d}, facade, true, parent)->transform();
            b->gameObject().SetTag("Building");
            (void)b;
            ++buildings_;
            // Window bands and a roof cap: cheap detail that reads well from the road.
            const Color glass = Hex(0x5b7a96) * 0.9f + Color(0, 0, 0, 0.1f);
            // One band every 3.5 m, ending at least 2 m below the top: a 10 m building gets bands
            // at 3.5 and 7. They stick out 0.08 m on each side, so their faces do not flicker
            // against the walls.
            for (float y = 3.5f; y < h - 2.f; y += 3.5f)
                Box("Windows", {cx, 0.2f + y, cz}, {w + 0.16f, 0.9f, d + 0.16f}, glass, false, parent);
            // Multiplying a colour scales its alpha too, so the added 0.3 brings 0.7 back to 1.
            // The glass colour does the same with 0.9 and 0.1.
            Box("Roof", {cx, 0.2f + h + 0.4f, cz}, {w * 0.7f, 0.8f, d * 0.7f}, facade * 0.7f + Color(0, 0, 0, 0.3f),
                false, parent);
            // A wide building already fills the second lot of this row.
            if (wide) break;
        }
    }
}

void CityBuilder::BuildPark(const Vec3& c, float inner, Transform* parent) {
    const int rows = 5;
    const float step = inner / static_cast<float>(rows);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < rows; ++j) {
            // Skipping the middle row and column of the 5 by 5 grid leaves 16 trees. The skipped
            // cells draw no random numbers.
            if ((i == 2) || (j == 2)) continue;  // paths through the middle
            const float x = c.x - inner / 2.f + step * (static_cast<float>(i) + 0.5f) + Rand(-5.f, 5.f);
            const float z = c.z - inner / 2.f + step * (static_cast<float>(j) + 0.5f) + Rand(-5.f, 5.f);
            const float s = Rand(0.8f, 1.4f);
            GameObject* trunk = GameObject::Create("Tree", parent);
            // The trunk is 3 * s high, so a centre 1.5 * s above 0.2 puts its foot on the sidewalk
            // for any s.
            trunk->transform().SetLocalPosition({x, 0.2f + 1.5f * s, z});
            trunk->transform().SetLocalScale({0.6f * s, 3.f * s, 0.6f * s});
            Material bark;
            bark.name = "Bark";
            bark.color = Hex(0x6b4a2f);
            trunk->AddComponent<MeshRenderer>(Meshes::Cylinder(8), bark);
            trunk->AddComponent<BoxCollider>();
            Material leaves;
            leaves.name = "Leaves";
            leaves.color = Hex(Rand(0.f, 1.f) < 0.5f ? 0x3f7d3a : 0x4f8f3c);
            GameObject* crown = GameObject::Create("Crown", parent);
            crown->transform().SetLocalPosition({x, 0.2f + 4.5f * s, z});
            crown->transform().SetLocalScale(Vec3(4.5f * s));
            crown->AddComponent<MeshRenderer>(Meshes::Sphere(10), leaves);
        }
    // Spans 0.22 to 0.28, so its surface shows above the lawn's top at 0.24.
    Box("Pond", {c.x + inner * 0.22f, 0.25f, c.z - inner * 0.22f}, {22.f, 0.06f, 16.f}, Hex(0x4a86b8), false, parent);
}

void CityBuilder::BuildPlaza(const Vec3& c, float inner, Transform* parent) {
    // Open tarmac for drifting, planters on the corners, two kicker ramps.
    for (int i = 0; i < 4; ++i) {
        // The two low bits of i choose the signs, so 0 to 3 gives the corners (-, -), (+, -), (-,
        // +) and (+, +).
        const float sx = (i & 1) ? 1.f : -1.f, sz = (i & 2) ? 1.f : -1.f;
        Box("Planter", {c.x + sx * inner * 0.45f, 0.4f, c.z + sz * inner * 0.45f}, {6.f, 0.8f, 6.f}, Hex(0x9c968c),
            true, parent);
        Box("Shrub", {c.x + sx * inner * 0.45f, 1.3f, c.z + sz * inner * 0.45f}, {5.f, 1.2f, 5.f}, Hex(0x4a8a3e),
            false, parent);
    }
    // The two kickers are turned 180 degrees from each other, so they climb in opposite directions
    // along Z.
    Ramp("Kicker", {c.x - inner * 0.25f, 0.f, c.z}, 0.f, {8.f, 1.6f, 10.f}, parent);
    Ramp("Kicker", {c.x + inner * 0.25f, 0.f, c.z}, 180.f, {8.f, 1.6f, 10.f}, parent);
}

void CityBuilder::BuildHill(const Vec3& c, float inner, Transform* parent) {
    // Three terraces, a ramp up to each, and a launch ramp off the top.
    const float tiers[3][2] = {{inner * 0.8f, 3.f}, {inner * 0.55f, 6.f}, {inner * 0.3f, 9.f}};
    for (const auto& t : tiers) {
        // Every terrace is a solid box from the ground up to its top, so the smaller ones run down
        // through the larger ones.
        Box("Terrace", {c.x, t[1] / 2.f, c.z}, {t[0], t[1], t[0]}, Hex(0x8f9a6a), true, parent);
        AddDriveQuad({c.x - t[0] / 2, t[1], c.z - t[0] / 2}, {c.x - t[0] / 2, t[1], c.z + t[0] / 2},
                     {c.x + t[0] / 2, t[1], c.z + t[0] / 2}, {c.x + t[0] / 2, t[1], c.z - t[0] / 2});
    }
    // Ramps climb from +Z towards -Z in their own frame: place them so each
    // one's high end meets the next terrace. The launch ramp climbs the same
    // way, so a car that came up the hill meets its slope, not its back, and
    // leaves from the top terrace's far edge.
    Ramp("HillRamp", {c.x, 0.f, c.z + tiers[0][0] / 2.f + 9.f}, 0.f, {10.f, 3.f, 18.f}, parent);
    // The 9 m is half the ramp's length, which puts its high end right at the terrace's face. It
    // stands on the terrace below at 3 m and climbs 3 m, to the next top at 6.
    Ramp("HillRamp", {c.x, 3.f, c.z + tiers[1][0] / 2.f + 9.f}, 0.f, {10.f, 3.f, 18.f}, parent);
    Ramp("HillRamp", {c.x, 6.f, c.z + tiers[2][0] / 2.f + 9.f}, 0.f, {10.f, 3.f, 18.f}, parent);
    // Shifted inwards by half its 12 m length, so the high end lies on the far edge, at 9 + 2.5 =
    // 11.5 m.
    Ramp("LaunchRamp", {c.x, 9.f, c.z - tiers[2][0] / 2.f + 6.f}, 0.f, {10.f, 2.5f, 12.f}, parent);
}

void CityBuilder::BuildHarbour(Transform* root) {
    Transform* h = &GameObject::Create("Harbour", root)->transform();
    const float e = HalfExtent();
    // Lies on the 40 m of ground beyond the city's +X edge.
    Box("Quay", {e + 20.f, 0.1f, 0.f}, {40.f, 0.2f, 2.f * e + 80.f}, Hex(0x9a9486), true, h);
    // Spans -1.7 to 0.2 in height, so its top is level with the quay's.
    Box("QuayEdge", {e + 40.5f, -0.75f, 0.f}, {1.f, 1.9f, 2.f * e + 80.f}, Hex(0x6d675e), true, h);
    // Water well below the quay: falling in is off the map.
    Box("Water", {e + 340.f, -2.5f, 0.f}, {600.f, 0.2f, 2.f * e + 800.f}, Hex(0x2f6f9f), false, h);
    const unsigned boxColours[] = {0xc0392b, 0x2e86c1, 0x27ae60, 0xf39c12, 0x8e44ad, 0x16a085};
    for (float z = -e + 40.f; z < e - 40.f; z += 34.f) {
        // About three slots in ten stay empty. Skipping draws no further numbers for that slot.
        if (Rand(0.f, 1.f) < 0.3f) continue;
        // The cast gives 0 to 2, so a stack is one to three containers high, each 2.6 m above the
        // one below.
        const int stack = 1 + static_cast<int>(Rand(0.f, 2.99f));
        for (int s = 0; s < stack; ++s)
            Box("Container", {e + 26.f, 0.2f + 1.3f + 2.6f * static_cast<float>(s), z}, {2.5f, 2.6f, 12.f},
                Hex(boxColours[static_cast<size_t>(Rand(0.f, 5.99f))]), true, h);
    }
    for (float z = -e + 120.f; z < e; z += 300.f) {
        Box("CraneLeg", {e + 34.f, 14.f, z}, {1.5f, 28.f, 1.5f}, Hex(0xf1c40f), true, h);
        // The arm runs from e + 25 to e + 55, out over the water past the quay's edge at e + 41.
        Box("CraneArm", {e + 40.f, 27.f, z}, {30.f, 1.5f, 1.5f}, Hex(0xf1c40f), false, h);
    }
}

void CityBuilder::BuildMarkings(Transform* root) {
    // All road paint is one mesh: dashed centre lines, the avenue's double
    // yellow and lane lines, zebra crossings at every intersection.
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    // Needs x0 < x1 and z0 < z1 for the triangles to face up. The paint lies 0.02 m above the
    // asphalt so that the two do not flicker.
    auto quad = [&](float x0, float z0, float x1, float z1) {
        const auto b = static_cast<uint32_t>(v.size());
        const Vec3 n(0, 1, 0);
        v.push_back({{x0, 0.02f, z0}, n, {0, 0}});
        v.push_back({{x0, 0.02f, z1}, n, {0, 1}});
        v.push_back({{x1, 0.02f, z1}, n, {1, 1}});
        v.push_back({{x1, 0.02f, z0}, n, {1, 0}});
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    };
    std::vector<Vertex> yv;
    std::vector<uint32_t> yidx;
    // Same as quad, but with its own lists, because the yellow paint becomes a separate mesh with
    // its own material.
    auto yellow = [&](float x0, float z0, float x1, float z1) {
        const auto b = static_cast<uint32_t>(yv.size());
        const Vec3 n(0, 1, 0);
        yv.push_back({{x0, 0.02f, z0}, n, {0, 0}});
        yv.push_back({{x0, 0.02f, z1}, n, {0, 1}});
        yv.push_back({{x1, 0.02f, z1}, n, {1, 1}});
        yv.push_back({{x1, 0.02f, z0}, n, {1, 0}});
        yidx.insert(yidx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    };
    const float w = streetWidth * 0.5f;
    for (int i = 0; i <= blocks; ++i) {
        const float c = StreetCentre(i);
        for (int s = 0; s < blocks; ++s) {
            // The lines stop 4 m short of the crossing streets, which leaves room for the zebra
            // stripes from 0.5 to 3.5 m. In the 500 m city the first stretch runs from -240 + 14 =
            // -226 to -120 - 14 = -134.
            const float a = StreetCentre(s) + w + 4.f, b = StreetCentre(s + 1) - w - 4.f;
            // Along X at z = c (rows) ...
            if (i == avenueRow) {
                yellow(a, c - 0.35f, b, c - 0.2f);
                yellow(a, c + 0.2f, b, c + 0.35f);
                // Dashes of 3 m start every 9 m, and one that would reach b is left out. The white
                // line at 3.65 falls midway between the lane centres at 1.9 and 5.4 that
                // BuildTraffic uses, so these numbers belong together.
                for (float x = a; x + 3.f < b; x += 9.f) {
                    quad(x, c - 3.8f, x + 3.f, c - 3.65f);
                    quad(x, c + 3.65f, x + 3.f, c + 3.8f);
                }
            } else {
                for (float x = a; x + 3.f < b; x += 9.f) quad(x, c - 0.1f, x + 3.f, c + 0.1f);
            }
            // ... and along Z at x = c (columns).
            for (float z = a; z + 3.f < b; z += 9.f) quad(c - 0.1f, z, c + 0.1f, z + 3.f);
        }
        // Zebra crossings on each approach to the intersections of this row.
        for (int j = 0; j <= blocks; ++j) {
            const float x = StreetCentre(j), z = c;
            // Stripes 0.8 m wide start every 1.6 m, from 1 m inside the kerb. On a 20 m street
            // that makes 12, the last ending at 9.4 of the 10 m half width.
            for (float k = -w + 1.f; k < w - 1.f; k += 1.6f) {
                quad(x + w + 0.5f, z + k, x + w + 3.5f, z + k + 0.8f);
                quad(x - w - 3.5f, z + k, x - w - 0.5f, z + k + 0.8f);
                quad(x + k, z + w + 0.5f, x + k + 0.8f, z + w + 3.5f);
                quad(x + k, z - w - 3.5f, x + k + 0.8f, z - w - 0.5f);
            }
        }
    }
    Material white;
    white.name = "RoadPaint";
    white.color = kMarking;
    GameObject* paint = GameObject::Create("RoadMarkings", root);
    paint->AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(v), std::move(idx)), white);
    Material gold;
    gold.name = "AvenuePaint";
    gold.color = kAvenueLine;
    GameObject* lines = GameObject::Create("AvenueLines", root);
    lines->AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(yv), std::move(yidx)), gold);
}

void CityBuilder::BuildTraffic(Transform* root) {
    // One container a street; each block-long segment is a two-way road from
    // intersection centre to intersection centre. Lanes that end where
    // another starts (straight on, left, right; not back) link up by
    // themselves through autoLinkRadius.
    Transform* t = &GameObject::Create("Traffic", root)->transform();
    const float half = 2.f;  // lane centre from the street centre
    for (int axis = 0; axis < 2; ++axis) {
        for (int i = 0; i <= blocks; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, axis == 0 ? "Row_%d" : "Column_%d", i);
            GameObject* go = GameObject::Create(name, t);
            auto* lanes = go->AddComponent<LaneContainer>();
            // Must lie between the distance to a turning lane and the distance to the lane going
            // back. With lanes 2 m from the street's centre, the lane straight on starts where
            // this one ends, a turn starts about 2.83 m away and the opposite lane 4 m away, so
            // 3.2 takes in all but the last.
            lanes->autoLinkRadius = 3.2f;
            // Only a row can be the avenue, which matches the yellow lines in BuildMarkings.
            const bool avenue = axis == 0 && i == avenueRow;
            const float c = StreetCentre(i);
            for (int s = 0; s < blocks; ++s) {
                const float a = StreetCentre(s), b = StreetCentre(s + 1);
                const std::vector<Vec3> line = axis == 0 ? std::vector<Vec3>{{a, 0, c}, {b, 0, c}}
                                                         : std::vector<Vec3>{{c, 0, a}, {c, 0, b}};
                if (avenue) {
                    lanes->AddTwoWayRoad(line, 1.9f, avenueSpeed);
                    lanes->AddTwoWayRoad(line, 5.4f, avenueSpeed);
                } else {
                    lanes->AddTwoWayRoad(line, half, streetSpeed);
                }
            }
            // Called once for the street, after all of its segments have been added.
            lanes->Rebuild();
        }
    }
}

}  // namespace game

TARMAQ_REGISTER_COMPONENT(game::CityBuilder);
