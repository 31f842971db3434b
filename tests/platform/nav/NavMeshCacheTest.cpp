// A navigation mesh kept in a file: read back whole for the inputs it was
// built from, passed over for any others, refused with one line when damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/nav/NavMeshCache.h"

using namespace platform;

namespace {

// Roads round a 20 m block, as two quads a side.
struct Roads {
    // The ground is one flat 120 m square made of two triangles, both wound to face up.
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    // The box stands on the origin, so a path from (-40, 0, 0) to (40, 0, 0) cannot run straight
    // and has corners worth comparing.
    std::vector<NavObstacle> obstacles{NavObstacle::Box({0, 10, 0}, {20, 20, 20})};
    NavMeshSettings settings;
    Roads() {
        vertices = {{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}};
        indices = {0, 2, 1, 0, 3, 2};
        settings.tileSize = 32;  // several tiles
    }
    // The key covers all four members; AnyOtherInputIsAMissNotDamage changes each of them in turn
    // and expects a different key.
    uint64_t Key() const { return NavMeshCache::KeyOf(vertices, indices, obstacles, settings).value(); }
};

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Truncating matters because the spoilt versions differ in length: a shorter one must not keep the
// tail of the file it replaces.
void WriteAll(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class NavCache : public ::testing::Test {
protected:
    // The file is named after the running test, so tests of this fixture do not overwrite each
    // other's mesh. A failed ASSERT here keeps the test body from running on a mesh that was not
    // built or stored.
    void SetUp() override {
        file_ = NavMeshCache::PathFor(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(built_.Build(roads_.vertices, roads_.indices, roads_.obstacles, roads_.settings)) << built_.error();
        ASSERT_TRUE(NavMeshCache::Store(file_, roads_.Key(), built_));
    }
    Roads roads_;
    NavMesh built_;
    std::filesystem::path file_;
};

TEST_F(NavCache, LivesInTheDataDirectoryAndReadsBackTheSameMesh) {
    EXPECT_EQ(file_.parent_path().parent_path(), Paths::DataDir());
    NavMesh read;
    ASSERT_EQ(NavMeshCache::Load(file_, roads_.Key(), roads_.settings, read), NavMeshCache::Result::Loaded) << read.error();
    // More than one tile means the load has to find its way from one tile to the next, not just
    // read a single block.
    EXPECT_GT(read.tileCount(), 1);
    EXPECT_EQ(read.tileCount(), built_.tileCount());
    EXPECT_EQ(read.polygonCount(), built_.polygonCount());
    std::vector<Vec3> a, b;
    ASSERT_TRUE(built_.FindPath({-40, 0, 0}, {40, 0, 0}, a));
    ASSERT_TRUE(read.FindPath({-40, 0, 0}, {40, 0, 0}, b));
    ASSERT_EQ(a.size(), b.size());
    // Corners are compared exactly, without a tolerance: a mesh read back from the same data must
    // give the same floats.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "corner " << i;
    // No temporary file may be left beside the finished one after Store.
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));
}

TEST_F(NavCache, AnyOtherInputIsAMissNotDamage) {
    // Each entry alters one input of a fresh Roads, some by as little as 1 cm, so a key that left
    // that input out would show up under its name.
    const std::pair<const char*, std::function<void(Roads&)>> changes[] = {
        {"a surface moved", [](Roads& r) { r.vertices[2].x += 0.01f; }},
        {"a triangle turned", [](Roads& r) { std::swap(r.indices[1], r.indices[2]); }},
        {"an obstacle taller", [](Roads& r) { r.obstacles[0].top += 1.f; }},
        {"no obstacle", [](Roads& r) { r.obstacles.clear(); }},
        {"a bigger agent", [](Roads& r) { r.settings.agentRadius += 0.1f; }},
        {"other tiles", [](Roads& r) { r.settings.tileSize = 64; }},
    };
    for (const auto& [what, change] : changes) {
        Roads other;
        change(other);
        EXPECT_NE(other.Key(), roads_.Key()) << what;
        LogCapture log;
        NavMesh read;
        // The file itself is intact but was stored under another key. That is an ordinary outcome,
        // so it gives Stale, leaves the mesh unbuilt and logs no error.
        EXPECT_EQ(NavMeshCache::Load(file_, other.Key(), other.settings, read), NavMeshCache::Result::Stale) << what;
        EXPECT_FALSE(read.built()) << what;
        EXPECT_EQ(log.CountErrors(), 0) << what;
    }
    NavMesh none;
    // An absent file has a result of its own, so a caller can tell it from a stale or a damaged
    // one.
    EXPECT_EQ(NavMeshCache::Load(file_.string() + ".absent", roads_.Key(), roads_.settings, none),
              NavMeshCache::Result::Missing);
}

TEST_F(NavCache, ADamagedFileIsRefusedWithOneLineNamingIt) {
    const std::vector<uint8_t> good = ReadAll(file_);
    ASSERT_GT(good.size(), 200u);
    // XOR with a non-zero value changes the byte whatever it held, which writing a fixed value
    // would not guarantee. The position is captured by value because the inner lambda outlives
    // this call.
    const auto flip = [](size_t at) {
        return [at](std::vector<uint8_t>& b) { b[at] ^= 0x5a; };
    };
    const std::pair<const char*, std::function<void(std::vector<uint8_t>&)>> damage[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(20); }},
        {"cut inside a tile", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"longer than it says", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"not ours", flip(0)},
        {"a claimed size past any city", [](std::vector<uint8_t>& b) { b[31] = 0x7f; }},
        {"a byte of a tile changed", flip(700)},
        {"the last byte changed", [](std::vector<uint8_t>& b) { b.back() ^= 1; }},
    };
    for (const auto& [what, spoil] : damage) {
        // Every round starts again from the good bytes, so the damages do not add up.
        std::vector<uint8_t> bytes = good;
        spoil(bytes);
        WriteAll(file_, bytes);
        LogCapture log;
        NavMesh read;
        // The key is the right one, so the refusal can only come from the damage and not from a
        // mismatch of inputs.
        EXPECT_EQ(NavMeshCache::Load(file_, roads_.Key(), roads_.settings, read), NavMeshCache::Result::Damaged) << what;
        EXPECT_FALSE(read.built()) << what;
        // Exactly one line: a load that reported the same damage at two levels would fail here.
        ASSERT_EQ(log.Lines().size(), 1u) << what;
        EXPECT_TRUE(log.Lines()[0].error) << what;
        EXPECT_NE(log.Lines()[0].text.find(file_.string()), std::string::npos) << log.Lines()[0].text;
    }
}

TEST(NavMeshLoad, TilesThatDisagreeWithTheirHeadersNeverReachDetour) {
    // What a checksum cannot catch: a well-formed file whose bytes lie.
    Roads roads;
    NavMesh built;
    ASSERT_TRUE(built.Build(roads.vertices, roads.indices, roads.obstacles, roads.settings));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(built.Save(bytes));
    // Detour's parameters are seven 4-byte fields; then the tile count, the
    // first tile's size, and its header (polygon count at byte 24).
    constexpr size_t kParams = 28, firstTile = kParams + 4 + 4;
    // The first tile starts at 28 + 4 + 4 = 36, so its polygon count is at byte 60. The tile count
    // fills bytes 28 to 31, low byte first, so 0x7f in byte 31 claims over two billion tiles.
    // These bytes go straight to NavMesh::Load, with no cache file or key in between, so the mesh
    // has to check them itself.
    const std::pair<const char*, std::function<void(std::vector<uint8_t>&)>> lies[] = {
        {"more polygons than bytes", [&](std::vector<uint8_t>& b) { b[firstTile + 24] += 50; }},
        {"a foreign magic", [&](std::vector<uint8_t>& b) { b[firstTile] ^= 0xff; }},
        {"more tiles than room", [&](std::vector<uint8_t>& b) { b[kParams + 3] = 0x7f; }},
        {"a tile cut short", [&](std::vector<uint8_t>& b) { b.resize(firstTile + 100); }},
    };
    for (const auto& [what, lie] : lies) {
        std::vector<uint8_t> spoilt = bytes;
        lie(spoilt);
        NavMesh read;
        EXPECT_FALSE(read.Load(spoilt.data(), spoilt.size(), roads.settings)) << what;
        // A refusal must leave a reason in error() and no half-built mesh behind.
        EXPECT_FALSE(read.error().empty()) << what;
        EXPECT_FALSE(read.built()) << what;
    }
    // The untouched bytes do load, which shows that the refusals above come from the edits alone.
    NavMesh read;
    EXPECT_TRUE(read.Load(bytes.data(), bytes.size(), roads.settings)) << read.error();
}

}  // namespace
