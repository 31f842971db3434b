// Renderer: which renderers are still and which move, the static cells and
// draw groups they sit in, and the frame's instance list built from them.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RendererInternal.h"

namespace platform {

using namespace render_detail;

namespace {

// Renderers share a draw group when mesh, texture, submesh and flags all match. Colour and uv
// transform travel with each instance, so differing in those does not split a batch.
GroupKey KeyFor(const Mesh* mesh, uint32_t sub, const Material& m) {
    return GroupKey{mesh, m.texture.get(), sub, FlagsOf(m)};
}

const Material& MaterialFor(const MeshRenderer& mr, size_t sub) {
    const auto& mats = mr.materials();
    // A mesh with more submeshes than materials repeats the last one: two materials on four
    // submeshes give 0, 1, 1, 1. The list must hold at least one.
    return mats[std::min(sub, mats.size() - 1)];
}

}  // namespace

DrawGroup& Renderer::Impl::GroupFor(const GroupKey& key, const std::shared_ptr<Mesh>& m,
                                    const std::shared_ptr<Texture>& t) {
    auto& slot = groups[key];
    if (!slot) {
        slot = std::make_unique<DrawGroup>();
        slot->key = key;
        // The serial records the order of creation, by which BuildInstances sorts.
        slot->serial = nextSerial++;
        // The key compares raw pointers. Sharing ownership here keeps the mesh and texture alive,
        // so no new object can turn up at the same address while the group exists.
        slot->mesh = m;
        slot->texture = t;
    }
    slot->lastUsed = frame;
    return *slot;
}

// The first touch in a frame empties the lists and later ones do nothing, so call this before
// adding to visible or moving. A group left untouched keeps old lists, but it is not in liveGroups
// and is not drawn.
void Renderer::Impl::MarkLive(DrawGroup& g) {
    if (g.liveFrame == frame) return;
    g.liveFrame = frame;
    g.visible.clear();
    g.moving.clear();
    liveGroups.push_back(&g);
}

void Renderer::Impl::AddStatic(MeshRenderer* mr) {
    const auto& m = mr->mesh();
    const Mat4& model = mr->transform().localToWorld();
    const Vec3 c = m->bounds().Transformed(model).center;
    // Rounds the centre to the nearest cell, so cell 0 runs half a cell to either side of the
    // origin. A centre at 0.6 cells gives 1 and one at -0.6 gives -1. floor is needed because a
    // plain cast would round towards zero.
    const int32_t cx = int32_t(std::floor(c.x / kCellSize + 0.5f)), cz = int32_t(std::floor(c.z / kCellSize + 0.5f));
    const size_t subs = m->subMeshes().size();
    auto& slots = mr->slots();
    slots.assign(subs, MeshRenderer::Slot{});
    for (size_t s = 0; s < subs; ++s) {
        const Material& mat = MaterialFor(*mr, s);
        const GroupKey gk = KeyFor(m.get(), uint32_t(s), mat);
        auto& slot = cells[CellKey{gk, cx, cz}];
        if (!slot) {
            slot = std::make_unique<StaticCell>();
            slot->key = CellKey{gk, cx, cz};
            slot->group = &GroupFor(gk, m, mat.texture);
            // While this count is above zero Prune leaves the group alone, which keeps the cell's
            // raw group pointer valid.
            ++slot->group->cellCount;
            slot->listIndex = int32_t(cellList.size());
            cellList.push_back(slot.get());
        }
        StaticCell& cell = *slot;
        cell.lastUsed = frame;
        cell.group->lastUsed = frame;
        // Taken before the push, so the size is the index the new instance will get. instances and
        // owners run in parallel and must grow and shrink together.
        slots[s] = MeshRenderer::Slot{&cell, uint32_t(cell.instances.size())};
        cell.instances.push_back(Instance{model, mat.color, UvTransform(mat)});
        cell.owners.push_back(mr);
        cell.dirty = true;
    }
}

// Goes by the recorded slots and not by the current mesh, so it still works when the renderer's
// mesh has just been changed.
void Renderer::Impl::RemoveStatic(MeshRenderer* mr) {
    auto& slots = mr->slots();
    for (size_t s = 0; s < slots.size(); ++s) {
        auto* cell = static_cast<StaticCell*>(slots[s].batch);
        if (!cell) continue;
        const uint32_t i = slots[s].index;
        const uint32_t last = uint32_t(cell->instances.size() - 1);
        // The last entry fills the gap. Removing index 1 of five moves entry 4 to 1, and that
        // entry's owner must be told its new index or its own removal would later take out someone
        // else.
        if (i != last) {
            cell->instances[i] = cell->instances[last];
            cell->owners[i] = cell->owners[last];
            // AddStatic files submesh s under slot s, so the cell's submesh number finds the
            // owner's matching slot.
            cell->owners[i]->slots()[cell->key.group.subMesh].index = i;
        }
        cell->instances.pop_back();
        cell->owners.pop_back();
        cell->dirty = true;
        cell->lastUsed = frame;
    }
    // No slots means not static; the emptied cell itself stays until Prune.
    slots.clear();
}

void Renderer::Impl::AddMoving(MeshRenderer* mr, const Mat4& model) {
    const auto& m = mr->mesh();
    // Tested before any group is touched, so a mover out of view neither makes its group live nor
    // keeps it from ageing.
    if (!frustum.Visible(m->bounds().Transformed(model))) return;
    const size_t subs = m->subMeshes().size();
    for (size_t s = 0; s < subs; ++s) {
        const Material& mat = MaterialFor(*mr, s);
        DrawGroup& g = GroupFor(KeyFor(m.get(), uint32_t(s), mat), m, mat.texture);
        MarkLive(g);
        g.moving.push_back(Instance{model, mat.color, UvTransform(mat)});
    }
}

// Walks up from the renderer to the first object the interpolator moves; each
// object is asked once a frame.
bool Renderer::Impl::Interpolated(const MeshRenderer& mr, Mat4& model) {
    if (!interpolator) return false;
    for (const Transform* t = &mr.transform(); t; t = t->parent()) {
        const GameObject* go = &t->gameObject();
        bool found = false;
        // A "not moved" answer is cached too, so many parts under one parent cost a single query.
        PoseCache::Entry& e = poses.Find(go, found);
        if (!found) {
            Vec3 p;
            Quat q;
            e.moved = interpolator(*go, alpha, p, q);
            if (e.moved) {
                const Mat4& now = t->localToWorld();
                // The interpolator gives only position and rotation, so the scale is recovered
                // from the lengths of the matrix's axes.
                const Vec3 s(glm::length(Vec3(now[0])), glm::length(Vec3(now[1])), glm::length(Vec3(now[2])));
                const Mat4 drawn = glm::translate(Mat4(1.f), p) * glm::mat4_cast(q) * glm::scale(Mat4(1.f), s);
                // The correction carries the current pose to the drawn one. If a body stands at x
                // = 10 and is drawn at 9.5, it shifts everything below by -0.5, and a child at 12
                // is drawn at 11.5.
                e.correction = drawn * glm::inverse(now);
            }
        }
        if (e.moved) {
            model = e.correction * mr.transform().localToWorld();
            return true;
        }
    }
    return false;
}

void Renderer::Impl::UpdateRenderers() {
    liveGroups.clear();
    shadowCasters.clear();
    poses.NextFrame();
    for (MeshRenderer* mr : RenderRegistry::Get().meshes.items()) {
        if (!mr->mesh() || mr->mesh()->indices().empty()) continue;
        const Transform& t = mr->transform();
        const bool changed = t.version() != mr->seenVersion || mr->changeCount() != mr->seenChange;
        if (changed) {
            mr->seenVersion = t.version();
            mr->seenChange = mr->changeCount();
            // A renderer that last changed in frame 100 counts 1 in frame 101 and 30 in frame 130,
            // when it may turn static. The count stops there.
            mr->stillFrames = 0;
        } else if (mr->stillFrames < kStillFramesForStatic) {
            ++mr->stillFrames;
        }
        // Comes before the early exit below, so renderers at rest in a static cell cast their
        // shadows too.
        if (mr->castBlobShadow) shadowCasters.push_back(mr);
        const bool still = mr->stillFrames >= kStillFramesForStatic;
        const bool inStatic = !mr->slots().empty();
        // The usual path for scenery: already filed and unchanged, so it costs no matrix work.
        if (inStatic && still) continue;
        if (inStatic) RemoveStatic(mr);
        Mat4 model;
        const bool onBody = Interpolated(*mr, model);
        if (!onBody) model = t.localToWorld();
        // Whatever rides on a body stays out of the static cells even while
        // it waits at a crossing: joining and leaving would rebuild them.
        bool anyTransparent = false;
        // One transparent material keeps the whole renderer out of the cells, since BuildInstances
        // takes transparent groups from moving alone and would never draw a static one.
        for (const Material& m : mr->materials()) anyTransparent |= m.transparent;
        if (still && !onBody && !anyTransparent) {
            // CullStatic runs after this loop, so a renderer that joins now is still drawn in this
            // frame.
            AddStatic(mr);
            continue;
        }
        AddMoving(mr, model);
    }
}

void Renderer::Impl::CullStatic() {
    for (StaticCell* cell : cellList) {
        if (cell->instances.empty()) continue;
        // Bounds are worked out again only after members joined or left. They enclose whole
        // instances, so one that sticks out of its grid square is still culled correctly.
        if (cell->dirty) {
            const Bounds& mb = cell->group->mesh->bounds();
            cell->bounds = mb.Transformed(cell->instances[0].model);
            for (size_t i = 1; i < cell->instances.size(); ++i) cell->bounds.Encapsulate(mb.Transformed(cell->instances[i].model));
            cell->dirty = false;
            ++stats.staticRebuilds;
        }
        if (!frustum.Visible(cell->bounds)) continue;
        cell->lastUsed = frame;
        // Distance from the eye to the box, not to its centre: 10 away along one axis with an
        // extent of 4 gives 6, and inside the box it is 0.
        cell->distance = glm::length(glm::max(glm::abs(eye - cell->bounds.center) - cell->bounds.extents, Vec3(0.f)));
        DrawGroup& g = *cell->group;
        MarkLive(g);
        g.lastUsed = frame;
        g.visible.push_back(cell);
    }
    // The occluders: every still box in view that is big enough on screen.
    occlusion.Begin(viewProj);
    for (const DrawGroup* g : liveGroups) {
        // An occluder is handed over as a matrix alone, which describes its shape only if the mesh
        // is the unit box.
        if (g->mesh != unitBox || (g->key.flags & kTransparent)) continue;
        for (const StaticCell* c : g->visible)
            for (const Instance& in : c->instances) occlusion.AddBox(in.model);
    }
    stats.occluders = occlusion.occluders();
}

void Renderer::Impl::BuildInstances() {
    // Groups go live in an order that shifts with what is in view; sorting by serial keeps the
    // draw order steady from frame to frame.
    std::sort(liveGroups.begin(), liveGroups.end(), [](const DrawGroup* a, const DrawGroup* b) { return a->serial < b->serial; });
    frameInstances.clear();
    for (DrawGroup* g : liveGroups) {
        g->first = frameInstances.size();
        if (g->key.flags & kTransparent) {
            // Far to near inside the group; the group sorts among the rest at its nearest.
            std::sort(g->moving.begin(), g->moving.end(), [this](const Instance& x, const Instance& y) {
                return glm::distance(Vec3(x.model[3]), eye) > glm::distance(Vec3(y.model[3]), eye);
            });
            frameInstances.insert(frameInstances.end(), g->moving.begin(), g->moving.end());
        } else {
            // Near to far, so the depth test throws away what is hidden before
            // it is shaded. By the instance's centre: the ground under the
            // whole city sorts late, not first.
            order.clear();
            const Bounds& local = g->mesh->bounds();
            // Keeps pointers to the instances, so the cells and moving lists must not change until
            // they are copied below. Squared distance is enough for sorting.
            const auto consider = [&](const Instance& in) {
                if (occlusion.Visible(local, in.model))
                    order.push_back({glm::distance2(Vec3(in.model[3]), eye), &in});
                else
                    ++stats.occluded;
            };
            for (const StaticCell* c : g->visible) {
                // One test can dismiss a whole cell; its members are still counted as occluded.
                if (!occlusion.Visible(c->bounds)) {
                    stats.occluded += int(c->instances.size());
                    continue;
                }
                for (const Instance& in : c->instances) consider(in);
            }
            for (const Instance& in : g->moving) consider(in);
            std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [d, in] : order) frameInstances.push_back(*in);
        }
        g->count = frameInstances.size() - g->first;
    }
    shadowGroup.first = frameInstances.size();
    frameInstances.insert(frameInstances.end(), shadowGroup.moving.begin(), shadowGroup.moving.end());
    shadowGroup.count = shadowGroup.moving.size();
}

// Groups and cells are kept while in use so steady frames allocate nothing;
// ones left empty for a while (a mesh or texture that went away) are dropped.
void Renderer::Impl::Prune() {
    // Prune runs every 256 frames, so something idle goes after 301 to 556 frames.
    constexpr long kIdleFrames = 300;
    for (auto it = cells.begin(); it != cells.end();) {
        StaticCell& c = *it->second;
        if (c.instances.empty() && frame - c.lastUsed > kIdleFrames) {
            // Swaps the last cell into the gap and corrects its index. For the last cell itself
            // both lines change nothing.
            cellList[size_t(c.listIndex)] = cellList.back();
            cellList[size_t(c.listIndex)]->listIndex = c.listIndex;
            cellList.pop_back();
            // Cells go before groups, so a group that loses its last cell here can be dropped in
            // the same pass.
            --c.group->cellCount;
            it = cells.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = groups.begin(); it != groups.end();) {
        const DrawGroup& g = *it->second;
        if (g.cellCount == 0 && g.liveFrame != frame && frame - g.lastUsed > kIdleFrames)
            it = groups.erase(it);
        else
            ++it;
    }
}

}  // namespace platform
