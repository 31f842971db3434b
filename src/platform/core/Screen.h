#pragma once
// The size of the screen (window drawable, or the headless/off-screen
// target) in pixels. The window code keeps it up to date.
namespace platform {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpiScale() { return dpiScale_; }
    static bool fullScreen() { return fullScreen_; }
    static void Set(int w, int h, float dpiScale = 1.f) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
        dpiScale_ = dpiScale;
    }
    static void SetFullScreenFlag(bool on) { fullScreen_ = on; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpiScale_ = 1.f;
    static inline bool fullScreen_ = false;
};

}  // namespace platform
