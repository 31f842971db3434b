#include "platform/render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr float kNear = 0.05f;  // a box with a corner nearer than this is visible
constexpr float kEmpty = std::numeric_limits<float>::max();

// The unit cube's corners: corner i has x from bit 0, y from bit 1, z from bit 2.
Vec4 Corner(int i) { return Vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.f); }
constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};

float CellX(const Vec4& c) { return (c.x / c.w * 0.5f + 0.5f) * float(OcclusionBuffer::kWidth); }
float CellY(const Vec4& c) { return (c.y / c.w * 0.5f + 0.5f) * float(OcclusionBuffer::kHeight); }

}  // namespace

OcclusionBuffer::OcclusionBuffer() : depth_(size_t(kWidth) * kHeight, kEmpty) {}

void OcclusionBuffer::Begin(const Mat4& viewProj) {
    viewProj_ = viewProj;
    std::fill(depth_.begin(), depth_.end(), kEmpty);
    occluders_ = 0;
}

OcclusionBuffer::ScreenRect OcclusionBuffer::Project(const std::array<Vec4, 8>& clip) const {
    ScreenRect r{kEmpty, kEmpty, -kEmpty, -kEmpty, kEmpty, true};
    for (const Vec4& c : clip) {
        if (c.w < kNear) {
            r.valid = false;
            return r;
        }
        const float x = CellX(c), y = CellY(c);
        r.x0 = std::min(r.x0, x);
        r.x1 = std::max(r.x1, x);
        r.y0 = std::min(r.y0, y);
        r.y1 = std::max(r.y1, y);
        r.nearW = std::min(r.nearW, c.w);
    }
    return r;
}

void OcclusionBuffer::AddBox(const Mat4& model, int minCells) {
    const Mat4 mvp = viewProj_ * model;
    std::array<Vec4, 8> clip;
    int behind = 0;
    for (int i = 0; i < 8; ++i) {
        clip[size_t(i)] = mvp * Corner(i);
        behind += clip[size_t(i)].w < kNear;
    }
    if (behind == 8) return;
    if (behind == 0) {
        const ScreenRect r = Project(clip);
        if (r.x1 - r.x0 < float(minCells) && r.y1 - r.y0 < float(minCells)) return;
        if (r.x1 < 0.f || r.y1 < 0.f || r.x0 > float(kWidth) || r.y0 > float(kHeight)) return;
    }
    ++occluders_;
    for (const auto& face : kFaces) {
        const Vec4 corners[4] = {clip[size_t(face[0])], clip[size_t(face[1])], clip[size_t(face[2])],
                                 clip[size_t(face[3])]};
        DrawFace(corners);
    }
}

void OcclusionBuffer::DrawFace(const Vec4* corners) {
    // What of the face lies in front of the camera and within a band round
    // the screen: a convex polygon whose coordinates stay small enough for
    // its depth plane to be exact. The parts cut away hide nothing on screen
    // (or only what is a hand's breadth from the camera).
    constexpr float kOccluderNear = 0.5f, kGuard = 2.f;
    const Vec4 planes[5] = {{0, 0, 0, 1}, {-1, 0, 0, kGuard}, {1, 0, 0, kGuard}, {0, -1, 0, kGuard}, {0, 1, 0, kGuard}};
    Vec4 buf[2][12];
    int n = 4;
    std::copy(corners, corners + 4, buf[0]);
    int from = 0;
    for (int k = 0; k < 5 && n >= 3; ++k) {
        const Vec4& pl = planes[k];
        const float offset = k == 0 ? -kOccluderNear : 0.f;
        const Vec4* in = buf[from];
        Vec4* out = buf[1 - from];
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Vec4& a = in[i];
            const Vec4& b = in[(i + 1) % n];
            const float da = glm::dot(pl, a) + offset, db = glm::dot(pl, b) + offset;
            if (da >= 0.f) out[m++] = a;
            if ((da >= 0.f) != (db >= 0.f)) out[m++] = a + (b - a) * (da / (da - db));
        }
        n = m;
        from = 1 - from;
    }
    if (n < 3) return;
    const Vec4* poly = buf[from];
    Vec2 p[12];
    double inv[12];  // 1 / w: affine across the screen on a flat face
    float x0 = kEmpty, x1 = -kEmpty, y0 = kEmpty, y1 = -kEmpty;
    for (int i = 0; i < n; ++i) {
        p[i] = Vec2(CellX(poly[i]), CellY(poly[i]));
        inv[i] = 1.0 / double(poly[i].w);
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    double area = 0.0, best = 0.0;
    int apex = 1;
    for (int i = 1; i + 1 < n; ++i) {
        const double ux = p[i].x - p[0].x, uy = p[i].y - p[0].y, vx = p[i + 1].x - p[0].x, vy = p[i + 1].y - p[0].y;
        const double a = ux * vy - uy * vx;
        area += a;
        if (std::abs(a) > std::abs(best)) {
            best = a;
            apex = i;
        }
    }
    if (std::abs(area) < 1e-6 || std::abs(best) < 1e-9) return;
    const float side = area > 0.0 ? 1.f : -1.f;
    // 1/w = dx x + dy y + d0, from the fan's biggest triangle; its least value
    // over a cell is at the corner the gradient points away from.
    const double ux = p[apex].x - p[0].x, uy = p[apex].y - p[0].y;
    const double vx = p[apex + 1].x - p[0].x, vy = p[apex + 1].y - p[0].y;
    const double du = inv[apex] - inv[0], dv = inv[apex + 1] - inv[0];
    const double dx = (du * vy - dv * uy) / best, dy = (dv * ux - du * vx) / best;
    const double d0 = inv[0] - dx * p[0].x - dy * p[0].y + std::min(dx, 0.0) + std::min(dy, 0.0);
    // Edge i: A x + B y + C >= 0 inside, likewise at its worst corner.
    float A[12], B[12], C[12];
    for (int i = 0; i < n; ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % n];
        A[i] = side * (a.y - b.y);
        B[i] = side * (b.x - a.x);
        C[i] = -(A[i] * a.x + B[i] * a.y) + std::min(A[i], 0.f) + std::min(B[i], 0.f);
    }
    // Only whole cells inside the face's box can be covered.
    const int cx0 = std::max(0, int(std::ceil(x0))), cx1 = std::min(kWidth, int(std::floor(x1)));
    const int cy0 = std::max(0, int(std::ceil(y0))), cy1 = std::min(kHeight, int(std::floor(y1)));
    for (int cy = cy0; cy < cy1; ++cy) {
        float* row = &depth_[size_t(cy) * kWidth];
        for (int cx = cx0; cx < cx1; ++cx) {
            bool inside = true;
            for (int i = 0; i < n && inside; ++i) inside = A[i] * float(cx) + B[i] * float(cy) + C[i] >= 0.f;
            if (!inside) continue;
            // The face's farthest point over the cell, a hair farther still for rounding.
            const double nearestInv = dx * cx + dy * cy + d0;
            if (nearestInv <= 0.0) continue;
            row[cx] = std::min(row[cx], float(1.001 / nearestInv));
        }
    }
}

bool OcclusionBuffer::Visible(const Bounds& box, const Mat4& model) const {
    const Mat4 mvp = viewProj_ * model;
    std::array<Vec4, 8> clip;
    const Vec3 lo = box.min(), hi = box.max();
    for (int i = 0; i < 8; ++i)
        clip[size_t(i)] = mvp * Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.f);
    const ScreenRect r = Project(clip);
    if (!r.valid) return true;
    const int cx0 = std::max(0, int(std::floor(r.x0))), cx1 = std::min(kWidth - 1, int(std::floor(r.x1)));
    const int cy0 = std::max(0, int(std::floor(r.y0))), cy1 = std::min(kHeight - 1, int(std::floor(r.y1)));
    if (cx0 > cx1 || cy0 > cy1) return true;  // off screen: the frustum's business
    for (int cy = cy0; cy <= cy1; ++cy) {
        const float* row = &depth_[size_t(cy) * kWidth];
        for (int cx = cx0; cx <= cx1; ++cx)
            if (row[cx] >= r.nearW) return true;
    }
    return false;
}

}  // namespace platform
