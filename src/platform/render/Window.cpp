/*
 * Opens the SDL window with its GL context and keeps the drawable size, DPI scale and full-screen
 * flag in step with Screen. Open works through a list of context requests, makes the first one
 * that succeeds current, loads the GL functions through it and only then sets vsync and measures
 * the window. After that HandleEvent, SetFullScreen and, for a while after a full-screen switch,
 * SwapBuffers lead to UpdateSize, which publishes the result. Close undoes it all in reverse order
 * and also serves the failure paths of Open and a repeated Open.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/GL.h"
#include "platform/render/WindowSystemSize.h"

namespace platform {

namespace {

// `error` may be null, in which case the reason is dropped.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool IsHeadlessDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

// SDL keeps these attributes globally and reads them when the window and the context are created,
// so this has to run before SDL_CreateWindow. The reset stops values of an earlier attempt from
// leaking into the next.
void RequestContext(bool gles, int samples) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // One sample counts as none: 4 gives one buffer with 4 samples, while 1 or 0 gives 0 and 0.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string* error) {
    Close();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Off-screen frames need no display server at all.
        if (options.offscreen) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL picks its video driver inside this call, so the environment variable has to be set
        // by now.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SetError(error, std::string("no display: ") + SDL_GetError());
            return false;
        }
        // Set only when this window started the subsystem; if someone else did, Close leaves it
        // running.
        ownsVideo_ = true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = IsHeadlessDriver(driver);
    if (offscreen_ && !options.offscreen) {
        // SDL falls back to its off-screen driver when there is no display;
        // an invisible window is no use to a player.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // A headless driver is accepted only when the environment names that same driver: unset
        // with "offscreen" in use fails, SDL_VIDEODRIVER=offscreen goes on.
        if (!asked || std::strcmp(asked, driver) != 0) {
            SetError(error, std::string("no display (only the '") + driver + "' video driver is available)");
            Close();
            return false;
        }
    }

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;

    // Desktop core first (unless ES is asked for), then ES; with and without
    // multisampling, since software and off-screen drivers often lack it.
    struct Attempt {
        bool gles;
        int samples;
    };
    const int samples = options.offscreen ? 0 : options.msaaSamples;
    // With gles off and 4 samples this reads core 4, core 0, ES 4, ES 0. When gles is on or
    // samples is 0 some entries repeat, which only costs another failed try.
    Attempt attempts[4] = {{options.gles, samples}, {options.gles, 0}, {true, samples}, {true, 0}};
    std::string lastError;
    for (const Attempt& a : attempts) {
        RequestContext(a.gles, a.samples);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (!window_) {
            lastError = SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = a.gles;
            break;
        }
        lastError = SDL_GetError();
        // The window goes with its failed context, because its pixel format was chosen from this
        // attempt's attributes and cannot be changed afterwards.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        SetError(error, std::string(options.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core or ES 3.0 context: ") +
                            lastError);
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    const char* missing = nullptr;
    // GL functions are looked up through the current context, so this follows SDL_GL_MakeCurrent
    // and comes before the first use of gl::f.
    if (!gl::Load(&missing)) {
        SetError(error, std::string("the GL driver lacks ") + (missing ? missing : "a function"));
        Close();
        return false;
    }
    // Set before UpdateSize, which passes the flag on to Screen.
    fullScreen_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SetVSync(options.vsync);
    UpdateSize();
    GLint given = 0;
    gl::f.GetIntegerv(GL_SAMPLES, &given);
    // The driver may grant fewer samples than asked. A count of 1 is stored as 0, so samples_ is
    // either 0 or at least 2.
    samples_ = given > 1 ? given : 0;
    Log::Info("window {}x{} ({}, {}), {}x multisampling ({}x asked)", drawableW_, drawableH_,
              reinterpret_cast<const char*>(gl::f.GetString(GL_VERSION)), driver ? driver : "?", samples_, samples);
    return true;
}

// The context goes before its window, and both before the video subsystem. Each step checks and
// clears its own member, so calling this twice or after a half-finished Open does no harm.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

bool Window::HandleEvent(const SDL_Event& e) {
    if (!window_) return false;
    switch (e.type) {
        case SDL_QUIT:
            // Only noted here; the window stays open until its owner acts on closeRequested().
            closeRequested_ = true;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(window_)) return false;
            // Moving to another display can change the DPI scale while the size in points stays
            // the same, so that event measures again too.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                UpdateSize();
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
                return true;
            }
            return false;
        case SDL_KEYDOWN:
            // Key repeats are skipped, or holding F11 would flip the mode over and over.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                ToggleFullScreen();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void Window::SwapBuffers() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    // Counts down the 30 swaps that SetFullScreen asks for, about half a second at 60 frames a
    // second.
    if (recheckFrames_ > 0) {
        --recheckFrames_;
        UpdateSize();
    }
}

void Window::MakeCurrent() {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
}

void Window::SetFullScreen(bool on) {
    // With no window or an off-screen one there is nothing to switch, so only the flag is recorded
    // and passed on.
    if (!window_ || offscreen_) {
        fullScreen_ = on;
        Screen::SetFullScreenFlag(on);
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        // fullScreen_ keeps its old value here, so the next toggle asks for the same mode again.
        Log::Error("fullscreen switch failed: {}", SDL_GetError());
        return;
    }
    fullScreen_ = on;
    UpdateSize();
    // The window system answers in its own time (or, without a window
    // manager, never): look again over the next frames.
    recheckFrames_ = kRecheckFrames;
}

void Window::SetVSync(bool on) {
    // Remembered even without a context; the swap interval itself belongs to the current context.
    vsync_ = on;
    if (!context_) return;
    // Adaptive sync where the driver has it, plain vsync otherwise.
    if (on) {
        // SDL refuses -1 with a non-zero result where adaptive sync is missing.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

const char* Window::shaderHeader() const {
    // The #version line has to come first in a shader. ES fragment shaders have no default float
    // precision, so that header declares one.
    return gles_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

void Window::UpdateSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // A window 1280 points wide with a 2560 pixel drawable gives 2; a width of 0 falls back to 1
    // instead of dividing by zero.
    dpiScale_ = w > 0 ? float(drawableW_) / float(w) : 1.f;
    int realW = 0, realH = 0;
    if (WindowSystemSize(window_, realW, realH) && (realW != w || realH != h)) {
        // The real size is in points as well, so it is scaled and rounded to the nearest pixel:
        // 1281 at 1.5 is 1921.5 and becomes 1922.
        drawableW_ = static_cast<int>(float(realW) * dpiScale_ + 0.5f);
        drawableH_ = static_cast<int>(float(realH) * dpiScale_ + 0.5f);
    }
    // Screen still holds the last published size here, so the line is logged only on a change;
    // after Screen::Set the two would always match.
    if (drawableW_ != Screen::width() || drawableH_ != Screen::height())
        Log::Info("window drawable {}x{}{}", drawableW_, drawableH_, fullScreen_ ? " (full screen)" : "");
    Screen::Set(drawableW_, drawableH_, dpiScale_);
    Screen::SetFullScreenFlag(fullScreen_);
}

}  // namespace platform
