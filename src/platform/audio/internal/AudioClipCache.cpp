/*
 * Decodes a clip on its first request and keeps the result in a map keyed by content path.
 * Returned pointers stay valid until Clear, because later insertions do not move the decoded data.
 */
#include "platform/audio/internal/AudioClipCache.h"

#include <map>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/content/AudioClip.h"

namespace platform {
namespace {

std::map<std::string, std::unique_ptr<WavData>, std::less<>>& Clips() {
    static std::map<std::string, std::unique_ptr<WavData>, std::less<>> clips;
    return clips;
}

}  // namespace

const WavData* AudioClipCache::Get(const AudioClip& clip) {
    auto& clips = Clips();
    auto it = clips.find(clip.path());
    if (it == clips.end()) {
        auto data = std::make_unique<WavData>();
        std::string error;
        if (!WavData::Load(clip.file(), *data, error)) {
            Log::Warning("Audio: cannot read sound " + clip.file() + ": " + error + "; it plays as silence");
            data.reset();
        }
        // After a failed load this stores a null pointer, which later calls find and return
        // without reading the file again.
        it = clips.emplace(clip.path(), std::move(data)).first;
    }
    return it->second.get();
}

void AudioClipCache::Clear() { Clips().clear(); }

}  // namespace platform
