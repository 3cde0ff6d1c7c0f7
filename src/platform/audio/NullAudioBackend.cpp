/*
 * Records plays in two forms: a bounded list of the latest ones, and per-clip tallies with a
 * total. Trimming the list leaves the tallies alone, so CountOf can exceed the matching entries in
 * records().
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/content/AudioClip.h"
#include "platform/loop/Time.h"

namespace platform {

NullAudioBackend::NullAudioBackend() { records_.reserve(256); }

void NullAudioBackend::Play(const AudioVoicePlay& play) {
    const std::string_view path = play.clip ? std::string_view(play.clip->path()) : std::string_view();
    // Oldest first out, so a long run keeps its latest plays without growing.
    if (records_.size() >= kMaxRecords) records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
    // The path is copied because the clip is valid only during the call, and the listener gain is
    // the one in force now, so later changes leave this record alone.
    records_.push_back(Record{std::string(path), play.source, play.voice, play.gain, play.pitch, listenerGain_,
                              Time::RealTimePrecise()});
    ++total_;
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const Count& c) { return c.clip == path; });
    if (it == counts_.end()) {
        counts_.push_back(Count{std::string(path), 1});
    } else {
        ++it->plays;
    }
}

std::size_t NullAudioBackend::CountOf(std::string_view clipPath) const {
    for (const Count& c : counts_) {
        if (c.clip == clipPath) return c.plays;
    }
    return 0;
}

// The listener gain is a setting, not a record, so it stays.
void NullAudioBackend::Clear() {
    records_.clear();
    counts_.clear();
    total_ = 0;
}

}  // namespace platform
