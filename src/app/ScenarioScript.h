#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/events/EventArgs.h"
#include "framework/events/EventTypes.h"
#include "platform/input/KeyCode.h"

namespace app {

// A list of steps at game times that drives a headless run from outside, as a tester would: keys,
// the pointer, UI buttons, bus events, preferences and state dumps. Scripts are JSON (see the README):
//
//   [{"at": 0.5, "do": "pointerPress", "x": 540, "y": 400},
//    {"at": 2.0, "do": "raise", "event": "LevelSuccess"},
//    {"at": 2.5, "do": "dump"}]
//
// Steps run in time order (steps with the same time in the order written), between frames, once the
// game time has reached their time; input they feed shows in the next frame.
class ScenarioScript {
public:
    // A script that cannot be used: one line naming the file, the step and what is wrong.
    class Error : public std::runtime_error {
    public:
        explicit Error(const std::string& message) : std::runtime_error(message) {}
    };

    enum class Action {
        KeyHold,
        KeyPress,  // down and up again: pressed on one frame, released on the next
        KeyRelease,
        PointerPress,
        PointerDrag,
        PointerRelease,
        Button,
        Raise,
        SetPref,
        Setting,
        Dump,
    };

    struct Step {
        std::size_t index = 0;  // 1-based position in the file, for messages
        double at = 0.0;
        Action action = Action::Dump;
        platform::KeyCode key = platform::KeyCode::None;
        glm::vec2 point{0.0f};
        std::string name;  // button object name, or preference key
        ::EventTypes event{};
        // Makes the record raised with the event; empty for none.
        std::function<std::unique_ptr<Orbek::Managers::Events::EventArgs>()> record;
        enum class PrefKind { Int, Float, String } prefKind = PrefKind::Int;
        int prefInt = 0;
        float prefFloat = 0.0f;
        std::string prefString;
    };

    // What the steps act on beyond the input state: the runner provides these.
    struct Host {
        // Presses the UI button on the object of that name; false when there is none.
        std::function<bool(const std::string& name)> pressButton;
        // Prints the state dump.
        std::function<void()> dump;
    };

    // The most steps a script may hold.
    static constexpr std::size_t kMaxSteps = 100000;

    // Throws Error.
    static ScenarioScript Load(const std::string& path);
    static ScenarioScript Parse(std::string_view text, const std::string& fileName);

    // Runs every step due at `gameTime`; a step that fails at run time (an unknown button, a
    // listener that throws) is logged as an error and the script goes on.
    void RunDue(double gameTime, const Host& host);
    bool Finished() const { return next_ >= steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }

private:
    void RunStep(const Step& step, const Host& host);

    std::string file_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

}  // namespace app
