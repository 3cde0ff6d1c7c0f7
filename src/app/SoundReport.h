#pragma once

#include <cstddef>
#include <string>

#include "framework/boot/MainManager.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace app {

// What a run sounded like, for its summary: the audio backend, how often each sound of the audio
// table was played (the null backend records them), and how many experience pickups arrived, to
// set beside the Collect plays. It hooks on the bus once the main manager has one (Update, between
// frames) and unhooks when destroyed.
class SoundReport {
public:
    SoundReport() = default;
    ~SoundReport();
    SoundReport(const SoundReport&) = delete;
    SoundReport& operator=(const SoundReport&) = delete;

    void Update();
    // {"backend": ..., "plays": {"Collect": n, "Put": n, "Throw": n}, "xpPickups": n} as JSON text.
    std::string Json() const;

private:
    void OnPickUp(Orbek::Managers::Events::EventArgs* args);

    platform::Handle<Orbek::Managers::MainManager> main_;
    std::size_t pickups_ = 0;
};

}  // namespace app
