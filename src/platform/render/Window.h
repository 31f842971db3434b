#pragma once
// The game window and its GL context (SDL2). OpenGL 3.3 core on desktop,
// OpenGL ES 3.0 where asked for (or where the desktop profile is missing).
// Without a display Open() fails with a reason and the app runs headless;
// the off-screen driver (SDL_VIDEODRIVER=offscreen) still gives a context
// for screenshots and tests when `offscreen` is allowed.
#include <string>

union SDL_Event;
struct SDL_Window;

namespace platform {

struct WindowOptions {
    std::string title = "Tarmaq";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool vsync = true;
    bool resizable = true;
    bool highDpi = true;
    // Never shown: for screenshots and tests. Implies the off-screen driver
    // is acceptable.
    bool offscreen = false;
    // Ask for OpenGL ES 3.0 instead of desktop 3.3 core.
    bool gles = false;
    // Samples a pixel of the window's own frame buffer (0: no multisampling).
    // Fixed for the window's life; the app takes it from the quality level
    // the game starts at.
    int msaaSamples = 4;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with `error` saying why (no display, no GL 3.3 / ES 3.0, ...).
    bool Open(const WindowOptions& options, std::string* error = nullptr);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Resize, fullscreen key (F11) and close requests. Returns true when the
    // event was the window's business. The app's event loop calls it.
    bool HandleEvent(const SDL_Event& e);
    bool closeRequested() const { return closeRequested_; }
    void ClearCloseRequest() { closeRequested_ = false; }

    void SwapBuffers();
    void MakeCurrent();

    void SetFullScreen(bool on);
    void ToggleFullScreen() { SetFullScreen(!fullScreen_); }
    bool fullScreen() const { return fullScreen_; }
    void SetVSync(bool on);
    bool vsync() const { return vsync_; }
    void SetTitle(const std::string& title);

    // Drawable size in pixels (what GL renders to) and the window size in
    // screen points; they differ on high-DPI screens.
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    float dpiScale() const { return dpiScale_; }
    bool isGles() const { return gles_; }
    bool isOffscreen() const { return offscreen_; }
    // The samples a pixel the frame buffer has (0: not multisampled), which
    // may be fewer than asked for.
    int samples() const { return samples_; }
    // The GLSL header the renderer puts on its shaders.
    const char* shaderHeader() const;
    SDL_Window* sdlWindow() const { return window_; }

private:
    void UpdateSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullScreen_ = false;
    bool vsync_ = true;
    bool gles_ = false;
    bool offscreen_ = false;
    bool closeRequested_ = false;
    bool ownsVideo_ = false;
    int drawableW_ = 0, drawableH_ = 0;
    int samples_ = 0;
    static constexpr int kRecheckFrames = 30;
    int recheckFrames_ = 0;
    float dpiScale_ = 1.f;
};

}  // namespace platform
