#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace app {

// An SDL window with an OpenGL 3.3 core context current on it. Off-screen (SDL's offscreen video
// driver, which needs no display or X server) for screenshots and tests, or on the desktop for
// play. One at a time per process; SDL's video subsystem, once started, stays up until the process
// ends.
class GlWindow {
public:
    struct Config {
        int width = 1280;
        int height = 720;
        bool offscreen = false;  // also chosen when there is no display to show a window on
        bool vsync = true;
        std::string title = "Strondel";
    };

    // Null, with the reason in `error`, when no window or no GL 3.3 context can be had.
    static std::unique_ptr<GlWindow> Open(const Config& config, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // The drawable's size in pixels.
    int width() const;
    int height() const;
    bool offscreen() const { return offscreen_; }
    void ToggleFullscreen();
    // Swaps wait for that many display refreshes (0: none); false when the driver refuses.
    bool SetSwapInterval(int interval);
    void Swap();

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    GlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool fullscreen_ = false;
};

}  // namespace app
