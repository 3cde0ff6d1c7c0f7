#pragma once

#include <functional>
#include <string>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/content/Sprite.h"
#include "platform/objects/Handle.h"

union SDL_Event;
struct ImDrawList;

namespace app {

class GlWindow;

// Draws a frame of the game into the window's GL context: the camera's background (its colour, or
// its material's gradient from the top of the screen to the bottom), the mesh renderers through the main
// camera (or, when there is none, a default camera looking at the origin), lit by one
// directional light; live particle systems as billboards; the world labels (text facing the
// screen at world points) in one batch over the shapes, kept out of the HUD's buttons and
// counters; the UI draw list through ImGui draw
// lists (images with their sprite's PNG, tinted by their colour, or plain colour without one; radial fills
// as coloured pies; texts); the developer overlay.
class Renderer {
public:
    // Null, with the reason in `error`, when the shaders do not build.
    static std::unique_ptr<Renderer> Create(GlWindow& window, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws at the window's size; the caller swaps.
    void Draw();
    // Blocks until GL has finished the frame (for timing).
    void WaitForGl() const;
    // The frame just drawn, as rows of RGBA from the top row down.
    void ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    // Gives the event to the overlay; true when the overlay is shown and takes it (a press on its
    // window), so the game does not see it.
    bool ProcessEvent(const SDL_Event& event);

    // The developer overlay (scene tree, frame time), toggled with F1; it docks where it covers no
    // button of the game.
    void ToggleOverlay() { overlay_ = !overlay_; }
    // The settings window (F2 or the HUD's settings button).
    void ToggleSettings() { settings_ = !settings_; }
    void OpenSettings() { settings_ = true; }
    bool settingsOpen() const { return settings_; }
    static constexpr float kOverlayWidth = 360.0f;
    static constexpr float kOverlayHeight = 300.0f;
    // Pixels between an off-screen arrow's tip and the screen's edge, at 720 pixels.
    static constexpr float kIndicatorInset = 28.0f;
    bool overlay() const { return overlay_; }
    // Shown in the overlay: milliseconds of the last frame's simulation.
    void SetSimulationMs(double ms) { simulationMs_ = ms; }
    // A line of the game's own figures for the overlay (asked for only while it shows).
    void SetOverlayStatus(std::function<std::string()> status) { overlayStatus_ = std::move(status); }
    // Milliseconds the last Draw took on the CPU side (GL may still be working).
    double lastDrawMs() const { return drawMs_; }

private:
    struct Gl;
    explicit Renderer(GlWindow& window);
    void DrawWorld(const glm::mat4& viewProjection, const glm::mat4& view, const glm::vec4& background, int w, int h);
    void DrawUi(ImDrawList& draw, int h);
    void DrawOverlay(int w, int h);
    void DrawDebugLabels();
    void DrawShapes();
    // The sprite's texture, loaded from its PNG file on first use; 0 when there is none.
    unsigned TextureOf(const platform::Handle<platform::Sprite>& sprite);
    void DrawParticles(const glm::mat4& viewProjection, const glm::mat4& view);
    void CollectCovered(int w, int h);

    GlWindow& window_;
    std::unique_ptr<Gl> gl_;
    void DrawIndicators(ImDrawList& draw, float screenH, float scale);
    bool overlay_ = false;
    bool settings_ = false;
    std::function<std::string()> overlayStatus_;
    double simulationMs_ = 0.0;
    double drawMs_ = 0.0;
    // This frame's sky: the main camera's background material, when it has one.
    bool sky_ = false;
    glm::vec4 skyTop_{1.0f};
    glm::vec4 skyBottom_{1.0f};
};

}  // namespace app
