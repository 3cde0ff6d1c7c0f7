/*
 * Holds one process-wide list of debug labels that is emptied lazily. Adding and reading both pass
 * through the same frame check, so whichever comes first in a new frame drops the older labels.
 */
#include "platform/ui/DebugLabels.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

namespace platform {
namespace {

struct State {
    std::vector<DebugLabels::Label> labels;
    std::uint64_t frame = 0;
};

State& Current() {
    static State state;
    return state;
}

// Drops what a previous frame added.
std::vector<DebugLabels::Label>& ThisFrame() {
    State& state = Current();
    if (state.frame != Time::FrameCount()) {
        state.labels.clear();
        state.frame = Time::FrameCount();
    }
    return state.labels;
}

// The frame check compares only numbers, so labels from an earlier run would survive if a frame
// number came round again.
const bool kRunReset = Engine::AddRunReset([] { Current().labels.clear(); });

}  // namespace

void DebugLabels::Add(float x, float y, float width, float height, float fontSize, const glm::vec4& color,
                      std::string_view text) {
    Label& label = ThisFrame().emplace_back();
    label.x = x;
    label.y = y;
    label.width = width;
    label.height = height;
    label.fontSize = fontSize;
    label.color = color;
    // A 200-byte text keeps its first 95 bytes, which leaves the last array slot for the
    // terminator.
    label.length = std::min(text.size(), kMaxText);
    std::copy_n(text.data(), label.length, label.text);
    label.text[label.length] = '\0';
}

const std::vector<DebugLabels::Label>& DebugLabels::Frame() { return ThisFrame(); }

}  // namespace platform
