#pragma once
// A coarse depth buffer drawn on the CPU each frame from big solid boxes
// (the city's buildings), so that what they hide is never sent to the GPU.
// From a street most of the city stands behind the first row of blocks; a
// software rasteriser pays for every hidden fragment it rejects.
//
// Conservative both ways: an occluder marks only the cells its faces cover
// completely, at the farthest depth of the face; a box is hidden only when
// every cell its screen rectangle touches holds something nearer than the
// box's nearest corner. Depth is the view distance along the camera axis
// (clip w). Internal to the render folder.
#include <array>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace platform {

class OcclusionBuffer {
public:
    static constexpr int kWidth = 128, kHeight = 72;

    OcclusionBuffer();
    // Empties the buffer for a view.
    void Begin(const Mat4& viewProj);
    // A solid box: the unit cube (-0.5..0.5) under `model`. Boxes whose
    // screen rectangle spans fewer than `minCells` cells either way are
    // skipped: they hide little and cost the same to draw in.
    void AddBox(const Mat4& model, int minCells = 2);
    // False when `box` (under `model`) is certainly hidden.
    bool Visible(const Bounds& box, const Mat4& model = Mat4(1.f)) const;
    int occluders() const { return occluders_; }

private:
    struct ScreenRect {
        float x0, y0, x1, y1;  // in cells
        float nearW;
        bool valid;  // every corner in front of the camera
    };
    ScreenRect Project(const std::array<Vec4, 8>& clip) const;
    void DrawFace(const Vec4* corners);

    Mat4 viewProj_{1.f};
    std::vector<float> depth_;
    int occluders_ = 0;
};

}  // namespace platform
