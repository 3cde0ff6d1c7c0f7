/*
 * Runs the game in a window, one loop turn per frame: EventPump turns SDL events into InputFeed
 * calls and focus or pause callbacks, the session simulates a frame, the renderer draws it and the
 * window swaps. Opening goes in a fixed order, window, renderer, session, then sound, and a
 * failure of the first three ends Run with a non-zero code. The loop ends on a quit request, a
 * closed window or the time limit. A requested picture is then taken while the GL context still
 * lives, and the session is ended last.
 */
#include "app/PlayCommand.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/GameSession.h"
#include "app/GlWindow.h"
#include "app/PngFile.h"
#include "app/Renderer.h"
#include "app/SettingsPanel.h"
#include "app/StateDump.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/base/Log.h"
#include "platform/input/InputFeed.h"
#include "platform/input/KeyCode.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/ui/UiButtons.h"

namespace app {
namespace {

using platform::KeyCode;

// Frames per second when vsync is off and the game asks for no frame rate of its own.
constexpr int kDefaultFrameCap = 60;

// Letters, digits and F-keys are mapped by their distance from the first of the run, so KeyCode
// must number each run without gaps: SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2. A key with
// no counterpart here gives nullopt and does not reach the game.
std::optional<KeyCode> KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return std::nullopt;
    }
}

// The window's events, fed into the game.
class EventPump {
public:
    // Holds references, so the window, renderer and engine must outlive the pump. A failed
    // controller start is remembered in controllers_ so that the destructor does not quit a
    // subsystem it did not start.
    EventPump(GlWindow& window, Renderer& renderer, platform::Engine& engine)
        : window_(window), renderer_(renderer), engine_(engine) {
        // Controllers are optional: without the subsystem the game plays with the mouse alone.
        // Those already plugged in arrive as "added" events too.
        controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    // The controller is closed first, while its subsystem is still running.
    ~EventPump() {
        if (controller_) SDL_GameControllerClose(controller_);
        if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // False once the window was closed.
    bool Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Checked before the renderer sees the event, so an open developer window cannot
            // swallow the close request.
            if (e.type == SDL_QUIT) return false;
            // True means a developer window took the event; the game then does not see it, so a
            // click on the panel does not also press something in the game.
            if (renderer_.ProcessEvent(e)) continue;
            Handle(e);
        }
        return true;
    }

private:
    // Pointer pixels are y up, from the bottom-left corner of the drawable.
    glm::vec2 Pixel(int x, int y) const { return {static_cast<float>(x), static_cast<float>(window_.height() - y)}; }
    // SDL gives touches as fractions of the window with y down: (0.25, 0.1) on an 800 x 600
    // drawable becomes pixel (200, 540).
    glm::vec2 Finger(float x, float y) const {
        return {x * static_cast<float>(window_.width()), (1.0f - y) * static_cast<float>(window_.height())};
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_WINDOWEVENT:
                Window(e.window);
                break;
            // A touch also arrives as a synthesised mouse event; the finger events drive it instead.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    platform::InputFeed::PressPointer(Pixel(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    platform::InputFeed::ReleasePointer(Pixel(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    platform::InputFeed::MovePointer(Pixel(e.motion.x, e.motion.y));
                break;
            // One finger is the pointer: the first down, until it lifts.
            case SDL_FINGERDOWN:
                // A second finger is ignored here, and its later motion and lift fail the id test
                // below, so it cannot drag or release the pointer.
                if (!fingerDown_) {
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                    platform::InputFeed::PressPointer(Finger(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && finger_ == e.tfinger.fingerId) {
                    platform::InputFeed::MovePointer(Finger(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERUP:
                if (fingerDown_ && finger_ == e.tfinger.fingerId) {
                    fingerDown_ = false;
                    platform::InputFeed::ReleasePointer(Finger(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_KEYDOWN:
                // SDL repeats key-down while a key is held; without this test holding F11 would
                // switch fullscreen back and forth.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) window_.ToggleFullscreen();
                if (e.key.keysym.sym == SDLK_F1) renderer_.ToggleOverlay();
                if (e.key.keysym.sym == SDLK_F2) renderer_.ToggleSettings();
                // F1, F2 and F11 are in KeyOf's range too, so the game also gets them as key
                // presses.
                if (const auto key = KeyOf(e.key.keysym.sym)) platform::InputFeed::PressKey(*key);
                break;
            case SDL_KEYUP:
                if (const auto key = KeyOf(e.key.keysym.sym)) platform::InputFeed::ReleaseKey(*key);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // The first controller plugged in drives the joystick; others wait their turn.
                if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Here which is an instance id, whereas the added event above carries a device
                // index; so the open controller's own instance id is looked up to tell whether it
                // is the one that left.
                if (controller_ &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                    SDL_GameControllerClose(controller_);
                    controller_ = nullptr;
                    // No further axis events come from a removed controller, so a stick held over
                    // at that moment would stay held.
                    platform::InputFeed::SetStick({0.0f, 0.0f});
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) FeedStick();
                break;
            default:
                break;
        }
    }

    void Window(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                platform::InputFeed::SetScreenSize(std::max(1, window_.width()), std::max(1, window_.height()));
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Key and button releases go to another window once focus is gone; without this a
                // held key would stay down in the game. Clearing fingerDown_ lets the next touch
                // take the pointer.
                platform::InputFeed::ReleaseAll();
                fingerDown_ = false;
                engine_.SendAppFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                engine_.SendAppFocus(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // paused_ pairs the calls: a second minimise sends no second pause, and a maximise
                // that follows no minimise sends no resume.
                if (!paused_) engine_.SendAppPause(true);
                paused_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (paused_) engine_.SendAppPause(false);
                paused_ = false;
                break;
            default:
                break;
        }
    }

    GlWindow& window_;
    Renderer& renderer_;
    platform::Engine& engine_;
    // SDL's axes run from -32768 to 32767 with y down; the game's stick has y up.
    void FeedStick() {
        if (!controller_) return;
        // The negative side reaches one step further than the positive, so -32768 / 32767 is cut
        // to -1; 16384 gives about 0.5. Both axes are read afresh because an event reports just
        // one.
        const auto axis = [this](SDL_GameControllerAxis a) {
            return std::max(-1.0f, static_cast<float>(SDL_GameControllerGetAxis(controller_, a)) / 32767.0f);
        };
        platform::InputFeed::SetStick({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
    }

    bool controllers_ = false;
    SDL_GameController* controller_ = nullptr;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    bool paused_ = false;
};

}  // namespace

// Tests that a variable exists, not that a display answers: an empty value counts, and opening the
// window can still fail in Run.
bool PlayCommand::DisplayPresent() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

int PlayCommand::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    if (!options.outPath.empty() && !PngFile::CanWrite(options.outPath, error)) {
        err << "strondel: play: cannot write " << options.outPath << ": " << error << '\n';
        return 1;
    }
    GlWindow::Config config;
    // The height is taken along with the width, so width alone decides whether the config's own
    // size stays.
    if (options.width > 0) {
        config.width = options.width;
        config.height = options.height;
    }
    // Declared before the renderer and the session, so it is destroyed after them and the GL
    // context is still there when the renderer frees its objects.
    std::unique_ptr<GlWindow> window = GlWindow::Open(config, error);
    std::unique_ptr<Renderer> renderer = window ? Renderer::Create(*window, error) : nullptr;
    if (!renderer) {
        err << "strondel: play: no window: " << error << '\n';
        return 1;
    }
    GameSession session(options, false);
    if (const int code = session.Boot(err); code != 0) return code;
    // Sound through the device when one opens; otherwise the null backend stays and records.
    if (auto audio = platform::OpenAlAudioBackend::TryOpen(error)) {
        platform::Audio::SetBackend(std::move(audio));
    } else {
        platform::Log::Info("play: " + error + "; playing without sound");
    }
    platform::InputFeed::SetScreenSize(std::max(1, window->width()), std::max(1, window->height()));
    ScenarioScript::Host host;
    host.pressButton = [](const std::string& name) { return platform::UiButtons::PressByName(name); };
    int dumps = 0;
    host.dump = [&] { out << StateDump::Json("dump " + std::to_string(++dumps)) << '\n'; };

    renderer->SetOverlayStatus([] {
        const std::optional<int> enemies = StateDump::LivingEnemies();
        const std::optional<float> health = StateDump::PlayerHealth();
        return "enemies " + (enemies ? std::to_string(*enemies) : std::string("none")) + ", player health " +
               (health ? std::to_string(static_cast<int>(*health)) : std::string("none"));
    });
    EventPump pump(*window, *renderer, session.engine());
    // Taken after the boot, so loading time does not count against the seconds asked for.
    const auto opened = std::chrono::steady_clock::now();
    auto due = [&] {
        return options.secondsGiven &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count() >= options.seconds;
    };
    // Differs from 0 and from positive vsync counts, so the first pass sets the interval for them.
    int swapInterval = -1;
    bool capped = false;
    bool screenAwake = false;
    auto frameDue = std::chrono::steady_clock::now();
    // The pump runs last and is skipped once a quit or the limit has ended the loop; otherwise
    // input is fed before the frame that uses it.
    while (!session.engine().QuitRequested() && !due() && pump.Pump()) {
        const auto start = std::chrono::steady_clock::now();
        // The game's application settings, applied when they change.
        if (const int vsync = platform::Application::vSyncCount(); vsync != swapInterval) {
            swapInterval = vsync;
            // A driver that refuses vsync leaves the pacing to the frame cap.
            capped = !window->SetSwapInterval(vsync) || vsync == 0;
        }
        if (platform::Application::keepScreenAwake() != screenAwake) {
            screenAwake = platform::Application::keepScreenAwake();
            if (screenAwake) {
                SDL_DisableScreenSaver();
            } else {
                SDL_EnableScreenSaver();
            }
        }
        SettingsPanel::HookButton([&renderer] { renderer->ToggleSettings(); });
        session.RunFrame(host);
        renderer->SetSimulationMs(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        renderer->Draw();
        window->Swap();  // with vsync, waits for the display's refresh
        if (capped) {
            const int fps = platform::Application::targetFrameRate() > 0 ? platform::Application::targetFrameRate()
                                                                         : kDefaultFrameCap;
            // Each deadline is one period after the last one, not after the wake-up, so late
            // wake-ups do not add up: at 60 fps a wake 1 ms late leaves the next deadline 16.67 ms
            // after the planned time.
            frameDue += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(1.0 / fps));
            const auto now = std::chrono::steady_clock::now();
            if (frameDue < now) frameDue = now;  // behind: no burst to catch up
            std::this_thread::sleep_until(frameDue);
        } else {
            // Kept at the present while vsync paces the loop, so a later switch to the cap starts
            // from now.
            frameDue = std::chrono::steady_clock::now();
        }
    }
    int code = 0;
    if (!options.outPath.empty()) {
        // The frame last shown is the front buffer now: draw it again to read it back.
        renderer->Draw();
        std::vector<std::uint8_t> pixels;
        int width = 0, height = 0;
        renderer->ReadPixels(pixels, width, height);
        if (!PngFile::Write(options.outPath, width, height, pixels)) {
            err << "strondel: play: cannot write " << options.outPath << '\n';
            code = 1;
        }
    }
    session.End();
    return code;
}

}  // namespace app
