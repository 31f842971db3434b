/*
 * Turns drivable triangles into a tiled Detour mesh with Recast, or restores such a mesh from
 * saved bytes, and then answers path and nearest-point queries on it. Build and Load both start by
 * clearing the old mesh, add tiles to `mesh_` one at a time and end in FinishSetup, which creates
 * `query_`; until then the queries return false. Every failure in either leaves the object empty
 * with `error_` set. FindPath writes into scratch buffers held by the object, so two threads must
 * not search one NavMesh at the same time.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"

namespace platform {

// `polys_` is declared with uint32_t so that the header needs no Detour include, and FindPath
// casts it to dtPolyRef. With 64-bit references the search would write past the buffer, and the
// 22-bit split in Build would no longer fit either.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t));

namespace {

// Build puts this flag on walkable polygons and both queries filter on it, so a polygon with flags
// 0 is not found. The flags are part of the saved tile bytes, so a new value also needs a new
// cache format.
constexpr unsigned short kDrivable = 1;

// One overload per Recast type, so that RcPtr picks the matching free function. This is what lets
// the tile loop in Build leave a tile with a plain `continue` at any stage.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastDeleter>;

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 1 or less gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds down, so it is exact for the powers of two it is given here: 8 gives 3, 1 gives 0.
int Log2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

}  // namespace

// Vec2 carries (x, z), so `h.y` is half the depth along z, not a height. A box centred at y 5 and
// 10 high gets bottom -1 and top 10.
NavObstacle NavObstacle::Box(const Vec3& centre, const Vec3& size) {
    const Vec2 h(size.x * 0.5f, size.z * 0.5f);
    NavObstacle o;
    o.outline = {{centre.x - h.x, centre.z - h.y}, {centre.x + h.x, centre.z - h.y},
                 {centre.x + h.x, centre.z + h.y}, {centre.x - h.x, centre.z + h.y}};
    o.bottom = centre.y - size.y * 0.5f - 1.f;  // reaches down onto the ground it stands on
    o.top = centre.y + size.y * 0.5f;
    return o;
}

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() {
    Clear();
    // Active() would otherwise go on handing out a pointer to a destroyed mesh.
    if (active_ == this) active_ = nullptr;
}

// Leaves `error_` and `settings_` alone: failure paths set the message first and then call this,
// and the message must survive. The query goes first because it refers to the mesh.
void NavMesh::Clear() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    tiles_ = polygons_ = 0;
}

// Works in three stages: check the input, lay a grid of tiles over the triangles' bounds, then run
// the Recast steps for each tile and hand the result to Detour. A tile that fails a step is left
// out and the rest go on; the build as a whole fails only if no tile is left or Detour cannot be
// set up.
bool NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                    const std::vector<NavObstacle>& obstacles, const NavMeshSettings& settings) {
    Clear();
    settings_ = settings;
    error_.clear();
    const NavMeshSettings& s = settings_;
    if (indices.size() < 3 || indices.size() % 3 != 0) {
        error_ = "navigation mesh: the surface needs whole triangles (" + std::to_string(indices.size()) + " indices)";
        Log::Error(error_);
        return false;
    }
    // The loops below look vertices up by these indices without another check.
    for (uint32_t i : indices) {
        if (i >= vertices.size()) {
            error_ = "navigation mesh: index " + std::to_string(i) + " is past the " +
                     std::to_string(vertices.size()) + " vertices";
            Log::Error(error_);
            return false;
        }
    }
    if (s.cellSize <= 0.f || s.cellHeight <= 0.f || s.tileSize < 16) {
        error_ = "navigation mesh: cellSize and cellHeight must be positive and tileSize at least 16";
        Log::Error(error_);
        return false;
    }

    // Drivable means drivable from either side: triangles facing down are turned over.
    const int nv = static_cast<int>(vertices.size());
    const int nt = static_cast<int>(indices.size() / 3);
    std::vector<float> verts(static_cast<size_t>(nv) * 3);
    for (int i = 0; i < nv; ++i) {
        verts[static_cast<size_t>(i) * 3 + 0] = vertices[static_cast<size_t>(i)].x;
        verts[static_cast<size_t>(i) * 3 + 1] = vertices[static_cast<size_t>(i)].y;
        verts[static_cast<size_t>(i) * 3 + 2] = vertices[static_cast<size_t>(i)].z;
    }
    // Recast takes int indices, and the copy can have its winding changed without touching the
    // caller's data.
    std::vector<int> tris(indices.begin(), indices.end());
    // Starting inside out lets the first triangle set both corners. Only vertices that a triangle
    // uses count, so stray ones do not stretch the grid.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int t = 0; t < nt; ++t) {
        int* tri = &tris[static_cast<size_t>(t) * 3];
        const Vec3 a = vertices[static_cast<size_t>(tri[0])], b = vertices[static_cast<size_t>(tri[1])],
                   c = vertices[static_cast<size_t>(tri[2])];
        // Recast judges slope by the upward part of the normal, so a triangle facing down would
        // count as too steep. For a=(0,0,0), b=(1,0,0), c=(0,0,1) the cross product has y = -1,
        // and swapping two corners makes it +1.
        if (glm::cross(b - a, c - a).y < 0.f) std::swap(tri[1], tri[2]);
        lo = glm::min(lo, glm::min(a, glm::min(b, c)));
        hi = glm::max(hi, glm::max(a, glm::max(b, c)));
    }
    // Margins below and above keep the lowest and highest surfaces off the very edge of the voxel
    // field.
    lo.y -= 1.f;
    hi.y += s.agentHeight + 1.f;

    // With the defaults a tile is 128 * 0.6 = 76.8 m wide, so a surface 1000 m across needs 14
    // tiles. The max with 1 below covers a surface with no extent along one axis.
    const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWorld)));
    // A 32-bit polygon reference holds tile index, polygon index and a salt, for which Detour
    // insists on at least 10 bits; that leaves 22 to share. 140 tiles round up to 256, which takes
    // 8 bits and leaves 14, or 16384 polygons per tile. The cap of 14 keeps at least 8 bits for
    // polygons.
    const int tileBits = std::min(Log2(NextPow2(tilesX * tilesZ)), 14);
    const int polyBits = 22 - tileBits;

    mesh_ = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.orig[0] = lo.x;
    params.orig[1] = lo.y;
    params.orig[2] = lo.z;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
        error_ = "navigation mesh: Detour could not be set up for " + std::to_string(tilesX * tilesZ) + " tiles";
        Log::Error(error_);
        Clear();
        return false;
    }

    // Triangles by tile, so each tile rasterises only what touches it.
    const int border = static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
    // Each tile is voxelised with this much extra ground on every side, so that erosion and
    // regions at its edge see what lies next door and neighbouring tiles meet. By default the
    // border is ceil(1 / 0.6) + 3 = 5 cells, or 3 m.
    const float pad = static_cast<float>(border) * s.cellSize;
    std::vector<std::vector<int>> byTile(static_cast<size_t>(tilesX * tilesZ));
    for (int t = 0; t < nt; ++t) {
        const int* tri = &tris[static_cast<size_t>(t) * 3];
        float x0 = verts[static_cast<size_t>(tri[0]) * 3], x1 = x0, z0 = verts[static_cast<size_t>(tri[0]) * 3 + 2], z1 = z0;
        for (int k = 1; k < 3; ++k) {
            x0 = std::min(x0, verts[static_cast<size_t>(tri[k]) * 3]);
            x1 = std::max(x1, verts[static_cast<size_t>(tri[k]) * 3]);
            z0 = std::min(z0, verts[static_cast<size_t>(tri[k]) * 3 + 2]);
            z1 = std::max(z1, verts[static_cast<size_t>(tri[k]) * 3 + 2]);
        }
        // The triangle's box grows by the same pad as the tile's, so a tile also gets triangles
        // that only reach its border. With 76.8 m tiles and a 3 m pad, one spanning x 70 to 75
        // from the origin goes to tiles 0 and 1, as 78 / 76.8 is past 1. The clamp holds the
        // outermost ones inside the grid.
        const int tx0 = std::clamp(static_cast<int>((x0 - pad - lo.x) / tileWorld), 0, tilesX - 1);
        const int tx1 = std::clamp(static_cast<int>((x1 + pad - lo.x) / tileWorld), 0, tilesX - 1);
        const int tz0 = std::clamp(static_cast<int>((z0 - pad - lo.z) / tileWorld), 0, tilesZ - 1);
        const int tz1 = std::clamp(static_cast<int>((z1 + pad - lo.z) / tileWorld), 0, tilesZ - 1);
        for (int tz = tz0; tz <= tz1; ++tz)
            for (int tx = tx0; tx <= tx1; ++tx) byTile[static_cast<size_t>(tz * tilesX + tx)].push_back(t);
    }

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent in cells is no smaller and no
    // better at climbing than the real one. The defaults give 8 cells of height, 2 of climb (0.4 m
    // rather than 0.5) and 2 of radius (1.2 m rather than 1).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The settings give the side of a square in cells while Recast wants its area: 8 becomes 64
    // and 20 becomes 400.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = border;
    // Must cover the same ground as bmin to bmax below: 128 + 2 * 5 = 138 cells is 82.8 m, the
    // 76.8 m tile plus 3 m on each side.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Recast accepts either 0, meaning no extra height samples, or at least 0.9 cells, so smaller
    // values switch sampling off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

    std::vector<int> tileTris;
    std::vector<unsigned char> areas;
    std::vector<float> outline;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            const auto& mine = byTile[static_cast<size_t>(tz * tilesX + tx)];
            if (mine.empty()) continue;
            cfg.bmin[0] = lo.x + static_cast<float>(tx) * tileWorld - pad;
            cfg.bmin[1] = lo.y;
            cfg.bmin[2] = lo.z + static_cast<float>(tz) * tileWorld - pad;
            cfg.bmax[0] = lo.x + static_cast<float>(tx + 1) * tileWorld + pad;
            cfg.bmax[1] = hi.y;
            cfg.bmax[2] = lo.z + static_cast<float>(tz + 1) * tileWorld + pad;

            RcPtr<rcHeightfield> hf(rcAllocHeightfield());
            if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
                continue;
            tileTris.clear();
            for (int t : mine)
                for (int k = 0; k < 3; ++k) tileTris.push_back(tris[static_cast<size_t>(t) * 3 + static_cast<size_t>(k)]);
            const int count = static_cast<int>(mine.size());
            // The buffer is reused between tiles and the marking call only writes the triangles
            // that are flat enough, so the rest must start at 0, Recast's null area. Steep
            // triangles are still rasterised and so still stand in the way.
            areas.assign(static_cast<size_t>(count), 0);
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tileTris.data(), count, areas.data());
            if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tileTris.data(), areas.data(), count, *hf,
                                      cfg.walkableClimb))
                continue;
            // Order matters: the first filter makes low steps beside walkable ground walkable,
            // then the other two take away spans at high drops and under low ceilings. They must
            // run before the compact field is built, as it keeps walkable spans only.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

            RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
            if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) continue;
            hf.reset();
            // Obstacles first, so that the agent's clearance is kept around them too.
            for (const NavObstacle& o : obstacles) {
                // Fewer than three points enclose nothing, and an empty outline has no first point
                // to read below.
                if (o.outline.size() < 3) continue;
                float ox0 = o.outline[0].x, ox1 = ox0, oz0 = o.outline[0].y, oz1 = oz0;
                for (const Vec2& p : o.outline) {
                    ox0 = std::min(ox0, p.x);
                    ox1 = std::max(ox1, p.x);
                    oz0 = std::min(oz0, p.y);
                    oz1 = std::max(oz1, p.y);
                }
                // Tested against the padded bounds, because an obstacle just outside the tile can
                // still push the clearance into it.
                if (ox1 < cfg.bmin[0] || ox0 > cfg.bmax[0] || oz1 < cfg.bmin[2] || oz0 > cfg.bmax[2]) continue;
                outline.clear();
                for (const Vec2& p : o.outline) {
                    outline.push_back(p.x);
                    // Only fills the slot of a 3D point; Recast takes the height range from the
                    // two separate arguments below.
                    outline.push_back(o.bottom);
                    outline.push_back(p.y);
                }
                rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(o.outline.size()), o.bottom, o.top,
                                     RC_NULL_AREA, *chf);
            }
            // Pulls the walkable area back from walls, drops and obstacles by the agent's radius,
            // so a path can be followed by the agent's centre without further clearance checks.
            if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) continue;
            // The region step grows its regions from these distances, so it cannot come first.
            if (!rcBuildDistanceField(&ctx, *chf)) continue;
            if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) continue;

            RcPtr<rcContourSet> cset(rcAllocContourSet());
            if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) continue;
            // Ordinary for a tile whose ground is wholly blocked, too steep or eroded away, so
            // nothing is logged.
            if (cset->nconts == 0) continue;
            RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
            if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) continue;
            RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
            if (!dmesh ||
                !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
                continue;
            if (pmesh->npolys == 0) continue;
            // Detour stores vertex indices in 16 bits and would refuse this tile anyway; checking
            // here gives a message that names it.
            if (pmesh->nverts >= 0xffff) {
                Log::Error("navigation mesh: tile {},{} has too many vertices ({}); use smaller tiles", tx, tz,
                           pmesh->nverts);
                continue;
            }
            // Recast leaves the flags at 0, which the query filter would reject.
            for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kDrivable : 0;

            dtNavMeshCreateParams p{};
            p.verts = pmesh->verts;
            p.vertCount = pmesh->nverts;
            p.polys = pmesh->polys;
            p.polyAreas = pmesh->areas;
            p.polyFlags = pmesh->flags;
            p.polyCount = pmesh->npolys;
            p.nvp = pmesh->nvp;
            p.detailMeshes = dmesh->meshes;
            p.detailVerts = dmesh->verts;
            p.detailVertsCount = dmesh->nverts;
            p.detailTris = dmesh->tris;
            p.detailTriCount = dmesh->ntris;
            // These three are in world units, unlike their namesakes in `cfg`, which count cells.
            p.walkableHeight = s.agentHeight;
            p.walkableRadius = s.agentRadius;
            p.walkableClimb = s.agentMaxClimb;
            p.tileX = tx;
            // Detour's second tile axis is called y but runs along world z.
            p.tileY = tz;
            p.tileLayer = 0;
            // The polygon mesh's own bounds no longer include the border, whereas those in `cfg`
            // do and would make tiles overlap.
            rcVcopy(p.bmin, pmesh->bmin);
            rcVcopy(p.bmax, pmesh->bmax);
            p.cs = cfg.cs;
            p.ch = cfg.ch;
            p.buildBvTree = true;
            unsigned char* data = nullptr;
            int size = 0;
            if (!dtCreateNavMeshData(&p, &data, &size)) continue;
            // The flag makes Detour the owner of `data`, but only if the tile is accepted; on
            // failure it must be freed here.
            if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            ++tiles_;
            polygons_ += pmesh->npolys;
        }
    }

    if (tiles_ == 0) {
        error_ = "navigation mesh: nothing drivable is left (" + std::to_string(nt) +
                 " triangles, too small or too steep for the agent)";
        Log::Error(error_);
        Clear();
        return false;
    }
    // FinishSetup sets the message but does not log it, since Load also uses it and leaves logging
    // to its caller.
    if (!FinishSetup()) {
        Log::Error(error_);
        return false;
    }
    return true;
}

// Shared last step of Build and Load. The scratch buffers get their full size here, so that
// FindPath need not grow them. 4096 is the most nodes one search may open; a search that runs out
// yields a partial path, which FindPath turns down.
bool NavMesh::FinishSetup() {
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, 4096))) {
        error_ = "navigation mesh: the path search could not be set up";
        Clear();
        return false;
    }
    polys_.resize(kMaxPolys);
    straight_.resize(kMaxCorners * 3);
    return true;
}

// ---- saved form ----------------------------------------------------------
// The mesh's parameters, then each tile's size and Detour's bytes for it.

namespace {

// Copies the value's bytes as they lie in memory, so T must be plain data and the result suits
// only machines with the same layout and byte order.
template <class T>
void Put(std::vector<uint8_t>& out, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

// Walks forward through a byte range it does not own. Get moves on only when it succeeds, and it
// copies rather than casts because a value may start at any address.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    template <class T>
    bool Get(T& v) {
        if (size_t(end - at) < sizeof(T)) return false;
        std::memcpy(&v, at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

// The bytes a tile with this header takes, laid out as dtCreateNavMeshData does.
size_t TileSize(const dtMeshHeader& h) {
    // Rounds up to a multiple of 4, as Detour pads each section: 13 becomes 16, 16 stays.
    const auto align = [](size_t n) { return (n + 3) & ~size_t(3); };
    // A negative count would turn into a huge size_t. The 0 returned instead cannot match in Load,
    // which has already required at least a header's worth of bytes.
    if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0)
        return 0;
    return align(sizeof(dtMeshHeader)) + align(sizeof(float) * 3 * size_t(h.vertCount)) +
           align(sizeof(dtPoly) * size_t(h.polyCount)) + align(sizeof(dtLink) * size_t(h.maxLinkCount)) +
           align(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
           align(sizeof(float) * 3 * size_t(h.detailVertCount)) + align(sizeof(unsigned char) * 4 * size_t(h.detailTriCount)) +
           align(sizeof(dtBVNode) * size_t(h.bvNodeCount)) + align(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
}

}  // namespace

bool NavMesh::Save(std::vector<uint8_t>& out) const {
    out.clear();
    if (!mesh_) return false;
    const dtNavMesh& m = *mesh_;
    Put(out, *m.getParams());
    // The count comes before the tiles, hence two passes. Both must skip the same empty slots, or
    // Load would read the wrong number of tiles.
    uint32_t count = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header && t->dataSize > 0) ++count;
    Put(out, count);
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (!t || !t->header || t->dataSize <= 0) continue;
        Put(out, uint32_t(t->dataSize));
        out.insert(out.end(), t->data, t->data + t->dataSize);
    }
    return true;
}

// Checks sizes and headers before handing bytes to Detour, which walks a tile by the counts in its
// header. The settings do not change the stored mesh; they supply the search distances for later
// queries. Errors are only stored, for the caller to report.
bool NavMesh::Load(const uint8_t* data, size_t size, const NavMeshSettings& settings) {
    Clear();
    settings_ = settings;
    error_.clear();
    Reader in{data, data + size};
    dtNavMeshParams params{};
    uint32_t count = 0;
    if (!in.Get(params) || !in.Get(count)) {
        error_ = "it ends before its first tile";
        return false;
    }
    // Ruling out a maxTiles of 0 or less first makes the cast to unsigned valid for the
    // comparison.
    if (count == 0 || params.maxTiles <= 0 || count > uint32_t(params.maxTiles)) {
        error_ = "it holds " + std::to_string(count) + " tiles for room for " + std::to_string(params.maxTiles);
        return false;
    }
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
        error_ = "Detour refuses its parameters";
        Clear();
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t bytes = 0;
        // The lower limit makes the header copy below stay within the tile; the upper one does the
        // same for the tile within the input.
        if (!in.Get(bytes) || bytes < sizeof(dtMeshHeader) || size_t(in.end - in.at) < bytes) {
            error_ = "tile " + std::to_string(i) + " is cut short";
            Clear();
            return false;
        }
        dtMeshHeader header;
        std::memcpy(&header, in.at, sizeof header);
        if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION || TileSize(header) != bytes) {
            error_ = "tile " + std::to_string(i) + " does not match its header";
            Clear();
            return false;
        }
        // Must come from dtAlloc, because Detour will release it with its own free function once
        // it owns the tile.
        auto* tile = static_cast<unsigned char*>(dtAlloc(int(bytes), DT_ALLOC_PERM));
        if (!tile) {
            error_ = "out of memory";
            Clear();
            return false;
        }
        std::memcpy(tile, in.at, bytes);
        in.at += bytes;
        if (dtStatusFailed(mesh_->addTile(tile, int(bytes), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(tile);
            error_ = "Detour refuses tile " + std::to_string(i);
            Clear();
            return false;
        }
        ++tiles_;
        polygons_ += header.polyCount;
    }
    // Leftover bytes mean that the count and the contents disagree, so the whole mesh is refused.
    if (in.at != in.end) {
        error_ = std::to_string(in.end - in.at) + " bytes follow the last tile";
        Clear();
        return false;
    }
    return FinishSetup();
}

// Snaps both points to the nearest drivable polygon, finds the chain of polygons between them,
// then pulls a string through it to get the corners. The path therefore runs between the snapped
// points `a` and `b`, not exactly between `from` and `to`.
bool NavMesh::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
    corners.clear();
    if (!query_) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(kDrivable);
    // Half sizes: by default the search box reaches 3 m to each side and 5 m up and down.
    const float extents[3] = {settings_.searchHorizontal, settings_.searchVertical, settings_.searchHorizontal};
    dtPolyRef start = 0, end = 0;
    float a[3], b[3];
    // Finding nothing in the box still counts as success in Detour, with a reference of 0, so both
    // are tested.
    if (dtStatusFailed(query_->findNearestPoly(&from.x, extents, &filter, &start, a)) || !start) return false;
    if (dtStatusFailed(query_->findNearestPoly(&to.x, extents, &filter, &end, b)) || !end) return false;
    int count = 0;
    dtPolyRef* polys = reinterpret_cast<dtPolyRef*>(polys_.data());
    // A chain longer than kMaxPolys is cut off, so it fails the test on its last polygon too.
    const dtStatus found = query_->findPath(start, end, a, b, &filter, polys, &count, kMaxPolys);
    // A partial path ends short of the target: there is no way there.
    if (dtStatusFailed(found) || count == 0 || polys[count - 1] != end) return false;
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(a, b, polys, count, straight_.data(), nullptr, nullptr, &n,
                                                kMaxCorners)) ||
        n == 0)
        return false;
    for (int i = 0; i < n; ++i)
        corners.emplace_back(straight_[static_cast<size_t>(i) * 3], straight_[static_cast<size_t>(i) * 3 + 1],
                             straight_[static_cast<size_t>(i) * 3 + 2]);
    return true;
}

// Uses `maxDistance` sideways only; how far up or down it looks comes from `searchVertical`.
bool NavMesh::SamplePosition(const Vec3& p, float maxDistance, Vec3& onMesh) {
    if (!query_) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(kDrivable);
    const float extents[3] = {maxDistance, settings_.searchVertical, maxDistance};
    dtPolyRef ref = 0;
    float q[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, extents, &filter, &ref, q)) || !ref) return false;
    onMesh = Vec3(q[0], q[1], q[2]);
    // The box search can return a point farther off than asked: with a limit of 2, one lying 1.8
    // away along both x and z is about 2.55 away and gives false. `onMesh` has been written by
    // then, so callers must go by the result.
    return glm::length(Vec2(onMesh.x - p.x, onMesh.z - p.z)) <= maxDistance;
}

}  // namespace platform
