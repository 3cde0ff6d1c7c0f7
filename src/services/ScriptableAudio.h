#pragma once

#include <vector>

#include "platform/content/DataAsset.h"
#include "services/AudioData.h"

namespace Orbek::Managers::Audio {

// The audio table: entry i is the sound of AudioID value i.
class ScriptableAudio : public platform::DataAsset {
public:
    std::vector<AudioData> audioData;
};

}  // namespace Orbek::Managers::Audio
