#pragma once

#include <string>

#include "platform/cameras/RenderPipelineSettings.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

// Trades resolution for frame rate: with the unscaled frame time smoothed by a tenth per frame,
// the render scale steps up by `increment` while the rate is at or above the target and down
// while it is below, except within half a frame per second of the target, and always within
// [minResolution, maxResolution]. Once it has come down to minResolution it stays there for the
// rest of the run, however fast the frames become. While the player's settings fix the render
// scale, this leaves the scale alone.
class DynamicResolution : public platform::Behaviour {
public:
    platform::Handle<platform::RenderPipelineSettings> urpAsset;
    bool displayFPS = false;
    int targetFrameRate = 60;
    float minResolution = 0.5f;
    float maxResolution = 1.0f;
    float increment = 0.05f;
    float currentResolution = 1.0f;
    float deltaTime = 0.0f;
    float fps = 0.0f;

    void OnStart() override;
    void OnUpdate() override;
    // The overlay pass: while displayFPS is set, the frame text at (100, 200) from the screen's
    // top-left, a fiftieth of the screen high, dark blue.
    void OnLateUpdate() override;
    void SetResolution(float resolution);
    // "12.3 ms (81 fps)", as the debug overlay shows it when displayFPS is set.
    std::string FrameText() const;
    // The same into `out` without allocating; returns its length.
    std::size_t FormatFrameText(char* out, std::size_t size) const;

private:
    void Apply();
};
