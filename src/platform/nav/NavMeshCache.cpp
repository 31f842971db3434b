/*
 * Stores a built navigation mesh in a file, as a fixed header followed by the bytes from
 * NavMesh::Save, and reads it back only if the header's key matches. The key from KeyOf is meant
 * to go to Load first and, after a build, to Store. One hash makes both the keys and the payload
 * checksum, so changing its arithmetic turns existing files stale.
 */
#include "platform/nav/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {

namespace {

// Exactly eight bytes with no terminating zero, so it is compared with memcmp and not as a string.
constexpr char kMagic[8] = {'T', 'Q', 'N', 'A', 'V', 'M', 'S', 'H'};
// No city's mesh comes near this; a bigger file is not one of ours.
constexpr uint64_t kMaxPayload = 512ull << 20;

// Read and written as raw memory. `reserved` fills the gap before the 64-bit key, so there is no
// hidden padding: 8 + 4 + 4 + 3 * 8 = 40. A changed layout needs a new kFormat.
struct FileHeader {
    char magic[8];
    uint32_t format;
    uint32_t reserved;
    uint64_t key;
    uint64_t payloadSize;
    uint64_t checksum;
};
static_assert(sizeof(FileHeader) == 40);

// Spreads each input bit over the whole word. Each step can be undone, so different inputs give
// different outputs.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

uint64_t Checksum(const uint8_t* data, size_t size) {
    return NavMeshCache::Key().Add(data, size).value();
}

}  // namespace

// Hashes 8 bytes at a time, adding the position to each word so that order counts. 13 bytes make
// one word and a tail of 5, whose length goes into the top byte. Each call ends with its own tail
// step, so adding data in two pieces gives another key than adding it at once.
NavMeshCache::Key& NavMeshCache::Key::Add(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h_ = (h_ ^ Mix(w + bytes_ + i)) * 0x9e3779b97f4a7c15ull;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p + i, size - i);
    h_ = (h_ ^ Mix(tail ^ (uint64_t(size - i) << 56))) * 0x9e3779b97f4a7c15ull;
    bytes_ += size;
    return *this;
}

NavMeshCache::Key& NavMeshCache::Key::Add(const std::string& s) {
    // The length goes first so that "ab", "c" and "a", "bc" give different keys.
    Add(uint64_t(s.size()));
    return Add(s.data(), s.size());
}

NavMeshCache::Key& NavMeshCache::Key::Add(const std::vector<std::string>& list) {
    Add(uint64_t(list.size()));
    for (const std::string& s : list) Add(s);
    return *this;
}

uint64_t NavMeshCache::Key::value() const { return Mix(h_ ^ bytes_); }

NavMeshCache::Key NavMeshCache::KeyOf(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                                      const std::vector<NavObstacle>& obstacles, const NavMeshSettings& s) {
    Key k;
    // The payload holds Detour's structures as raw bytes, so a different Detour format or pointer
    // size must give a different key.
    k.Add(kFormat).Add(int32_t(DT_NAVMESH_VERSION)).Add(uint32_t(sizeof(void*)));
    k.Add(uint64_t(vertices.size()));
    for (const Vec3& v : vertices) k.Add(v.x).Add(v.y).Add(v.z);
    k.Add(uint64_t(indices.size())).Add(indices.data(), indices.size() * sizeof(uint32_t));
    k.Add(uint64_t(obstacles.size()));
    for (const NavObstacle& o : obstacles) {
        k.Add(uint64_t(o.outline.size()));
        for (const Vec2& p : o.outline) k.Add(p.x).Add(p.y);
        k.Add(o.bottom).Add(o.top);
    }
    // The two search distances are left out on purpose of the key's meaning: they do not shape the
    // mesh, and NavMesh::Load takes them afresh. A new setting that affects Build must be added
    // here, or old files would still match.
    for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                    s.maxEdgeLength, s.maxSimplificationError, s.minRegionSize, s.mergeRegionSize,
                    s.detailSampleDistance, s.detailSampleMaxError})
        k.Add(f);
    k.Add(int32_t(s.tileSize));
    return k;
}

std::filesystem::path NavMeshCache::PathFor(const std::string& name) {
    std::string safe;
    // Slashes and dots become underscores too, so the name stays a single file name: "Old Town/2"
    // gives "Old_Town_2". The cast is needed because isalnum is undefined for negative values.
    for (char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return Paths::DataDir() / "cache" / ("navmesh-" + safe + ".bin");
}

// `mesh` is untouched until size and checksum have passed; if NavMesh::Load then refuses the
// payload, it is left empty.
NavMeshCache::Result NavMeshCache::Load(const std::filesystem::path& file, uint64_t key, const NavMeshSettings& settings,
                                        NavMesh& mesh) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Result::Missing;
    const auto refuse = [&file](const std::string& why) {
        Log::Error("navigation mesh cache {}: {}; building it again", file.string(), why);
        return Result::Damaged;
    };
    std::ifstream in(file, std::ios::binary);
    FileHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return refuse("shorter than its header");
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return refuse("not a navigation mesh cache");
    // Another format or other inputs: not damage, just not ours to use.
    if (h.format != kFormat || h.key != key) return Result::Stale;
    // Comes before the buffer is allocated, so a damaged size field cannot ask for an enormous
    // one.
    if (h.payloadSize > kMaxPayload) return refuse("it claims " + std::to_string(h.payloadSize) + " bytes");
    const uint64_t fileSize = std::filesystem::file_size(file, ec);
    if (ec || fileSize != sizeof h + h.payloadSize)
        return refuse("it holds " + std::to_string(fileSize - sizeof h) + " bytes of the " +
                      std::to_string(h.payloadSize) + " its header gives");
    std::vector<uint8_t> payload(h.payloadSize);
    if (!in.read(reinterpret_cast<char*>(payload.data()), std::streamsize(payload.size()))) return refuse("cannot be read");
    if (Checksum(payload.data(), payload.size()) != h.checksum) return refuse("its checksum does not match");
    if (!mesh.Load(payload.data(), payload.size(), settings)) return refuse(mesh.error());
    return Result::Loaded;
}

bool NavMeshCache::Store(const std::filesystem::path& file, uint64_t key, const NavMesh& mesh) {
    std::vector<uint8_t> payload;
    if (!mesh.Save(payload)) return false;
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.key = key;
    h.payloadSize = payload.size();
    h.checksum = Checksum(payload.data(), payload.size());
    std::error_code ec;
    // The error is not looked at here: without the directory the temporary file cannot be opened,
    // and the flush check reports that.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Sits beside the target so that the rename stays within one file system.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(payload.data()), std::streamsize(payload.size()));
        // A failed open or write leaves the stream in a failed state, so this one test covers them
        // all. The enclosing block closes the file before it is renamed.
        if (!out.flush()) {
            Log::Error("navigation mesh cache {}: cannot be written", temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Error("navigation mesh cache {}: cannot be put in place ({})", file.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
