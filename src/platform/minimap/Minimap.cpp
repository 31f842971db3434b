/*
 * Projects the world around the target onto a flat screen rect and draws it. Draw finds the rect
 * and calls Build, which sets the centre, axes and scale before mapping roads and icons into
 * `lines_` and `marks_`; Draw then paints those lists. MapPoint and MapDirection use the values
 * the last Build left behind. The alarm is kept apart from this: it is worked out from the clock
 * when the border colour and width are asked for.
 */
#include "platform/minimap/Minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Draw2D.h"
#include "platform/traffic/TrafficNetwork.h"

namespace platform {

namespace {

// Cuts the segment a-b to the rect; false when nothing of it is inside.
bool Clip(Vec2& a, Vec2& b, const UIRect& r) {
    const Vec2 d = b - a;
    float t0 = 0.f, t1 = 1.f;
    // One entry per edge: left, right, bottom, top. `p` is the step towards the edge and `q` the
    // room left before it. From x -10 to 30 against a rect from 0 to 20, the left edge gives t =
    // -10 / -40 = 0.25 and the right edge 30 / 40 = 0.75, so the part kept runs from 0 to 20.
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - r.x, r.x + r.width - a.x, a.y - r.y, r.y + r.height - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: there is no crossing to divide for, so the segment is either
        // wholly beyond it or not limited by it.
        if (p[i] == 0.f) {
            if (q[i] < 0.f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const Vec2 start = a;
    a = start + d * t0;
    b = start + d * t1;
    return true;
}

// Counter-clockwise with y up, the same sense as Mark::degrees.
Vec2 Rotate(const Vec2& v, float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Minimap::Minimap() { raycastTarget_ = false; }

Minimap* Minimap::Active() { return active_.Get(); }

void Minimap::OnEnable() { active_ = Ref<Minimap>(this); }

void Minimap::OnDisable() {
    // Another minimap may have been enabled since; its claim must survive this one going away.
    if (active_ == this) active_.Reset();
}

void Minimap::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("worldRadius", worldRadius);
    v.Field("rotateWithTarget", rotateWithTarget);
    v.Field("backgroundColor", backgroundColor);
    v.Field("roadColor", roadColor);
    v.Field("roadWidth", roadWidth);
    v.Field("borderColor", borderColor);
    v.Field("borderWidth", borderWidth);
    v.Field("alarmColor", alarmColor);
    v.Field("alarmBorderWidth", alarmBorderWidth);
    v.Field("alarmPeriod", alarmPeriod);
    v.Field("playerColor", playerColor);
    v.Field("playerSize", playerSize);
    v.Field("shown", shown_);
}

void Minimap::StartAlarm() {
    if (alarm_) return;
    alarm_ = true;
    alarmStart_ = Time::unscaledTime();
}

float Minimap::AlarmLevel() const {
    if (!alarm_) return 0.f;
    const double period = alarmPeriod > 0.01f ? alarmPeriod : 0.01;
    const double phase = (Time::unscaledTime() - alarmStart_) / period;
    return static_cast<float>(0.5 - 0.5 * std::cos(phase * 2.0 * 3.14159265358979));
}

Color Minimap::currentBorderColor() const { return glm::mix(borderColor, alarmColor, AlarmLevel()); }

float Minimap::currentBorderWidth() const {
    return alarm_ ? Lerp(borderWidth, alarmBorderWidth, AlarmLevel()) : borderWidth;
}

// Both axes lie in the ground plane, so height drops out.
Vec2 Minimap::MapDirection(const Vec3& d) const { return Vec2(glm::dot(d, right_), glm::dot(d, up_)) * scale_; }

Vec2 Minimap::MapPoint(const Vec3& world) const { return built_.center() + MapDirection(world - centre_); }

void Minimap::AddSegment(const Vec3& a, const Vec3& b) {
    Vec2 p = MapPoint(a), q = MapPoint(b);
    // A cheap test on the bounding box drops far-off roads before the real clipping.
    if (std::max(p.x, q.x) < built_.x || std::min(p.x, q.x) > built_.x + built_.width ||
        std::max(p.y, q.y) < built_.y || std::min(p.y, q.y) > built_.y + built_.height)
        return;
    if (Clip(p, q, built_)) lines_.push_back({p, q});
}

void Minimap::Build(const UIRect& screen) {
    built_ = screen;
    lines_.clear();
    marks_.clear();
    Transform* target = target_.Get();
    centre_ = target ? target->position() : Vec3(0.f);
    up_ = Vec3(0.f, 0.f, -1.f);
    if (target && rotateWithTarget) {
        const Vec3 f = target->forward();
        const Vec2 flat(f.x, f.z);
        // A target facing straight up or down has no heading on the ground to normalise, so north
        // stays up.
        if (glm::length(flat) > 1e-4f) {
            const Vec2 n = glm::normalize(flat);
            up_ = Vec3(n.x, 0.f, n.y);
        }
    }
    // A quarter turn clockwise from up on the map: north (0, 0, -1) gives east (1, 0, 0).
    right_ = Vec3(-up_.z, 0.f, up_.x);
    // A rect 240 pixels on its shorter side with a radius of 120 gives one pixel per metre. A
    // radius below 1 counts as 1.
    scale_ = 0.5f * std::min(screen.width, screen.height) / std::max(worldRadius, 1.f);

    if (!roads_.empty()) {
        for (const auto& road : roads_)
            for (size_t i = 1; i < road.size(); ++i) AddSegment(road[i - 1], road[i]);
    } else {
        for (const LaneRef& lane : TrafficNetwork::Current()->lanes())
            for (int i = 1; i < lane.container->pointCount(lane.lane); ++i)
                AddSegment(lane.container->WorldPoint(lane.lane, i - 1), lane.container->WorldPoint(lane.lane, i));
    }

    const auto& icons = MinimapIcon::All();
    for (size_t i = 0; i < icons.size(); ++i) {
        const MinimapIcon* icon = icons[i];
        if (!icon->IsShown()) continue;
        const Transform& t = icon->transform();
        Vec2 p = MapPoint(t.position());
        const float half = 0.5f * icon->size;
        // Shrunk by half the icon's size, so an unrotated square icon whose centre is inside fits
        // whole.
        const UIRect inner{screen.x + half, screen.y + half, screen.width - 2.f * half, screen.height - 2.f * half};
        float degrees = 0.f;
        if (icon->rotateWithObject) {
            const Vec2 d = MapDirection(t.forward());
            degrees = glm::degrees(std::atan2(-d.x, d.y));
        }
        if (!inner.Contains(p)) {
            if (!icon->clampToEdge) continue;
            // Along the line from the centre to the edge, so it points the way.
            const Vec2 c = screen.center(), d = p - c;
            const float sx = d.x != 0.f ? (0.5f * inner.width) / std::abs(d.x) : 1e9f;
            const float sy = d.y != 0.f ? (0.5f * inner.height) / std::abs(d.y) : 1e9f;
            // The smaller factor belongs to the edge met first. With an inner rect of 200 by 200
            // and an offset of (300, 150), the factors are 1/3 and 2/3, so the icon lands at (100,
            // 50) from the centre. A zero component gets a huge factor and leaves the choice to
            // the other axis.
            p = c + d * std::min(sx, sy);
        }
        marks_.push_back({p, icon->size, degrees, icon->shape, icon->color, icon->order, static_cast<int>(i)});
    }
    // std::sort does not keep equal elements in order, so the index settles ties and icons of the
    // same order do not swap from frame to frame.
    std::sort(marks_.begin(), marks_.end(), [](const Mark& a, const Mark& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });

    // Added after the sort, so it is drawn over the icons whatever their order.
    if (target) {
        const Vec2 d = MapDirection(target->forward());
        const float degrees = glm::length(d) > 1e-6f ? glm::degrees(std::atan2(-d.x, d.y)) : 0.f;
        marks_.push_back({screen.center(), playerSize, degrees, MinimapShape::Arrow, playerColor, 1 << 30,
                          static_cast<int>(icons.size())});
    }
}

void Minimap::Draw(const UIDrawContext& ctx) {
    if (!shown_) {
        // Emptied so that roadLines() and marks() do not go on reporting the picture from before
        // it was hidden.
        lines_.clear();
        marks_.clear();
        return;
    }
    // The box around the four transformed corners; a rotated rect therefore gets an upright map
    // that encloses it.
    Vec2 lo(1e9f), hi(-1e9f);
    const Vec2 corners[4] = {ctx.rect.min(), {ctx.rect.x + ctx.rect.width, ctx.rect.y}, ctx.rect.max(),
                             {ctx.rect.x, ctx.rect.y + ctx.rect.height}};
    for (const Vec2& c : corners) {
        const Vec2 s = ApplyPoint(ctx.toScreen, c);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    Build({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});

    const float alpha = DrawColor(ctx.alpha).w;
    auto faded = [alpha](Color c) {
        c.w *= alpha;
        return c;
    };
    const UIRect& r = built_;
    Draw2D::Rect(r.x, r.y, r.width, r.height, faded(backgroundColor));
    // Build cuts only the centre lines of roads, so their width, and marks near the edge, can
    // still reach past the rect.
    Draw2D::PushClip(r.x, r.y, r.width, r.height);
    const Color road = faded(roadColor);
    for (const Line& l : lines_) Draw2D::Line(l.a, l.b, roadWidth, road);
    for (const Mark& m : marks_) {
        const Color c = faded(m.color);
        const float s = m.size;
        switch (m.shape) {
            case MinimapShape::Circle:
                Draw2D::Circle(m.centre, 0.5f * s, c, 16);
                break;
            case MinimapShape::Square:
                Draw2D::RotatedRect(m.centre, Vec2(s), m.degrees, c);
                break;
            case MinimapShape::Diamond:
                // A square turned by 45 degrees; at 0.75 of the size its diagonal is about 1.06
                // times the size.
                Draw2D::RotatedRect(m.centre, Vec2(s * 0.75f), m.degrees + 45.f, c);
                break;
            case MinimapShape::Triangle:
            case MinimapShape::Arrow: {
                const float w = m.shape == MinimapShape::Arrow ? 0.4f : 0.5f;
                // The tip is given twice to make a triangle out of a four-cornered quad. It points
                // up at 0 degrees, and the arrow is the slimmer of the two shapes.
                const Vec2 q[4] = {m.centre + Rotate({-w * s, -0.45f * s}, m.degrees),
                                   m.centre + Rotate({w * s, -0.45f * s}, m.degrees),
                                   m.centre + Rotate({0.f, 0.55f * s}, m.degrees),
                                   m.centre + Rotate({0.f, 0.55f * s}, m.degrees)};
                Draw2D::Quad(q, c);
                break;
            }
        }
    }
    Draw2D::PopClip();

    const Color border = faded(currentBorderColor());
    const float bw = currentBorderWidth();
    // The border lies outside the rect, so it has to come after PopClip. The bottom and top strips
    // take in the corners and the side strips do not, so a translucent colour is not laid down
    // twice there.
    Draw2D::Rect(r.x - bw, r.y - bw, r.width + 2.f * bw, bw, border);
    Draw2D::Rect(r.x - bw, r.y + r.height, r.width + 2.f * bw, bw, border);
    Draw2D::Rect(r.x - bw, r.y, bw, r.height, border);
    Draw2D::Rect(r.x + r.width, r.y, bw, r.height, border);
}

TARMAQ_REGISTER_COMPONENT(platform::Minimap);

}  // namespace platform
