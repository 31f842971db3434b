#pragma once
// A top-down map in a HUD rectangle (the RectTransform of its object): the
// roads around the target (the player's car, set by whoever spawns it), the
// target as an arrow in the middle, and the shown MinimapIcons in range. The
// alarm effect flashes the border red while a chase is on.
//
// Each frame's picture is first worked out as plain lines and marks in
// screen pixels (Build), which is what tests look at; Draw sends them to
// Draw2D.
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/minimap/MinimapIcon.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Transform;

class Minimap : public Graphic {
    TARMAQ_COMPONENT(Minimap)
public:
    Minimap();

    // Metres of the world from the centre to the nearer edge of the rect.
    float worldRadius = 120.f;
    // The target's heading points up; otherwise north (-Z) does.
    bool rotateWithTarget = true;
    Color backgroundColor{0.08f, 0.1f, 0.13f, 0.85f};
    Color roadColor{0.52f, 0.56f, 0.62f, 1.f};
    float roadWidth = 3.f;  // pixels
    Color borderColor{1.f, 1.f, 1.f, 0.85f};
    float borderWidth = 3.f;
    Color alarmColor{1.f, 0.08f, 0.08f, 1.f};
    float alarmBorderWidth = 7.f;
    float alarmPeriod = 0.6f;  // seconds of real time per flash
    Color playerColor{1.f, 0.85f, 0.15f, 1.f};
    float playerSize = 16.f;

    // The live minimap of the scene (the last one enabled), or null.
    static Minimap* Active();

    void SetTarget(Transform* target) { target_ = Ref<Transform>(target); }
    Transform* Target() const { return target_.Get(); }

    // The whole minimap.
    void Show() { shown_ = true; }
    void Hide() { shown_ = false; }
    void SetShown(bool on) { shown_ = on; }
    bool IsShown() const { return shown_; }

    // The flashing red border. Starting it again while it runs keeps its beat.
    void StartAlarm();
    void StopAlarm() { alarm_ = false; }
    bool alarmOn() const { return alarm_; }
    // 0..1, how red the border is now.
    float AlarmLevel() const;

    // Road centre lines to draw; without any, the lanes of the traffic network are drawn.
    void SetRoads(std::vector<std::vector<Vec3>> polylines) { roads_ = std::move(polylines); }

    struct Line {
        Vec2 a, b;
    };
    struct Mark {
        Vec2 centre;
        float size;
        float degrees;  // counter-clockwise from up
        MinimapShape shape;
        Color color;
        int order;
        int index;
    };
    // Works out the picture for a rect of the screen (pixels, origin bottom-left).
    void Build(const UIRect& screen);
    const std::vector<Line>& roadLines() const { return lines_; }
    // Icons first (lowest order first), the target's arrow last.
    const std::vector<Mark>& marks() const { return marks_; }
    Color currentBorderColor() const;
    float currentBorderWidth() const;
    // Where a world point lands on the last built picture.
    Vec2 MapPoint(const Vec3& world) const;
    const UIRect& builtRect() const { return built_; }

    void Draw(const UIDrawContext& ctx) override;
    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddSegment(const Vec3& a, const Vec3& b);
    Vec2 MapDirection(const Vec3& worldDir) const;

    Ref<Transform> target_;
    std::vector<std::vector<Vec3>> roads_;
    std::vector<Line> lines_;
    std::vector<Mark> marks_;
    UIRect built_;
    Vec3 centre_{0.f};
    Vec3 up_{0.f, 0.f, -1.f};
    Vec3 right_{1.f, 0.f, 0.f};
    float scale_ = 1.f;
    double alarmStart_ = 0.0;
    bool alarm_ = false;
    bool shown_ = true;
    static inline Ref<Minimap> active_;
};

}  // namespace platform
