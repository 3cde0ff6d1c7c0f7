#include "app/ScreenshotCommand.h"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/GlWindow.h"
#include "app/LevelProgress.h"
#include "app/PngFile.h"
#include "app/Renderer.h"
#include "app/SettingsPanel.h"
#include "app/StateDump.h"
#include "platform/input/InputFeed.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/ui/UiButtons.h"

namespace app {
namespace {

// The last frames are drawn (only the very last is kept) so the figures average a few draws.
constexpr int kDrawnFrames = 10;

}  // namespace

int ScreenshotCommand::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    // Checked first: a run of any length that can only fail at its end is wasted.
    if (!PngFile::CanWrite(options.outPath, error)) {
        err << "strondel: screenshot: cannot write " << options.outPath << ": " << error << '\n';
        return 1;
    }
    GlWindow::Config config;
    config.width = options.width > 0 ? options.width : kWidth;
    config.height = options.height > 0 ? options.height : kHeight;
    config.offscreen = true;
    // The window before the game: without GL nothing is run or stored.
    std::unique_ptr<GlWindow> window = GlWindow::Open(config, error);
    if (!window) {
        err << "strondel: screenshot: no GL context: " << error << '\n';
        return 1;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Create(*window, error);
    if (!renderer) {
        err << "strondel: screenshot: the renderer cannot start: " << error << '\n';
        return 1;
    }

    GameSession session(options, true);
    if (const int code = session.Boot(err); code != 0) return code;
    platform::InputFeed::SetScreenSize(window->width(), window->height());
    ScenarioScript::Host host;
    host.pressButton = [](const std::string& name) { return platform::UiButtons::PressByName(name); };
    int dumps = 0;
    host.dump = [&] { out << StateDump::Json("dump " + std::to_string(++dumps)) << '\n'; };

    // With --autoplay the autopilot plays the picture's minutes, as in a headless run.
    LevelProgress progress(err, 0, options.autoplay);
    const double seconds = session.seconds();
    const double frameStep = 1.0 / 60.0;
    const double drawFrom = seconds - frameStep * kDrawnFrames;
    const std::uint64_t firstFrame = platform::Time::FrameCount();
    double simulationMs = 0.0;
    double drawMs = 0.0;
    int drawn = 0;
    while (platform::Time::RealTimePrecise() + 1e-9 < seconds && !session.engine().QuitRequested()) {
        const auto start = std::chrono::steady_clock::now();
        progress.Update();
        SettingsPanel::HookButton([&renderer] { renderer->ToggleSettings(); });
        session.RunFrame(host);
        const auto simulated = std::chrono::steady_clock::now();
        simulationMs += std::chrono::duration<double, std::milli>(simulated - start).count();
        if (platform::Time::RealTimePrecise() + 1e-9 >= drawFrom) {
            renderer->Draw();
            renderer->WaitForGl();
            // The first draw compiles the shaders for the software renderer: it is not a frame's cost.
            if (drawn++ > 0) {
                drawMs +=
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - simulated).count();
            }
        }
    }
    if (drawn == 0) {
        renderer->Draw();  // a run that quit before its last frames still shows where it ended
        drawn = 1;
    }
    const std::uint64_t frames = platform::Time::FrameCount() - firstFrame;

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    renderer->ReadPixels(pixels, width, height);
    session.End();
    if (!PngFile::Write(options.outPath, width, height, pixels)) {
        err << "strondel: screenshot: cannot write " << options.outPath << '\n';
        return 1;
    }
    nlohmann::ordered_json summary;
    summary["out"] = options.outPath;
    summary["width"] = width;
    summary["height"] = height;
    summary["seconds"] = seconds;
    summary["frames"] = frames;
    summary["simulationMsPerFrame"] = frames > 0 ? simulationMs / static_cast<double>(frames) : 0.0;
    summary["drawMsPerFrame"] = drawn > 1 ? drawMs / (drawn - 1) : 0.0;
    summary["framesDrawn"] = drawn;
    out << summary.dump() << '\n';
    return 0;
}

}  // namespace app
