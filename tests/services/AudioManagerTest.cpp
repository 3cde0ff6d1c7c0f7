/*
 * Plays sounds through the audio manager against a null backend that records each play, then reads
 * pitch, gain and voice from the records. The Sounds fixture builds a table of up to three clips,
 * gives it to a manager in a test world and initializes it. Pitch and voice choice depend on
 * elapsed time, so the tests move the clock between plays. The last test leaves the manager out
 * and checks the pitch limits of the source itself.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/content/AudioClip.h"
#include "services/AudioManager.h"
#include "services/ScriptableAudio.h"
#include "support/TestWorld.h"

using Orbek::Managers::AudioManager;
using Orbek::Managers::Audio::AudioData;
using Orbek::Managers::Audio::ScriptableAudio;

namespace {

// Builds a path into the source tree from a compile-time macro, so the tests do not depend on the
// working directory.
std::string SoundFile(const char* name) {
    return std::string(STRONDEL_SOURCE_DIR) + "/content/sounds/" + name + ".wav";
}

struct Sounds {
    testsupport::TestWorld world;
    platform::AudioClip collect{"Collect", SoundFile("Collect")};
    platform::AudioClip put{"Put", SoundFile("Put")};
    platform::AudioClip thrown{"Throw", SoundFile("Throw")};
    std::unique_ptr<ScriptableAudio> table = std::make_unique<ScriptableAudio>();
    AudioManager* manager = nullptr;

    // The clips are added in the order of their AudioID, since the table is looked up by position.
    // entries may be at most 3, the size of clips; a smaller number leaves the later sounds
    // missing.
    explicit Sounds(std::size_t entries = 3) {
        platform::AudioClip* clips[] = {&collect, &put, &thrown};
        for (std::size_t i = 0; i < entries; ++i) {
            AudioData d;
            d.audioName = clips[i]->path();
            d.clip = clips[i];
            d.volume = 0.5f;
            d.minPitch = 1.0f;
            d.maxPitch = 2.0f;
            d.pitchIncrementValue = 0.25f;
            // Only the first entry, Collect, climbs in pitch. The others get the same range and
            // increment, so a difference in behaviour comes from this flag alone.
            d.picthIncreaseMode = i == 0;
            table->audioData.push_back(d);
        }
        manager = &world.MakeWith<AudioManager>("Audio");
        // The manager gets a plain pointer while the fixture keeps ownership. It must be set
        // before Initialize, which reads the table.
        manager->scriptableAudio = table.get();
        manager->Initialize();
    }
    platform::NullAudioBackend& null() { return *platform::Audio::Null(); }
    // Keeps the order of the records, so the result reads as the sequence of plays of that clip.
    std::vector<float> PitchesOf(const std::string& clip) {
        std::vector<float> out;
        for (const auto& r : null().records()) {
            if (r.clip == clip) out.push_back(r.pitch);
        }
        return out;
    }
};

}  // namespace

TEST(AudioManager, QuickRepeatsClimbInPitchAndAPauseStartsAgainAtTheBase) {
    Sounds s;
    s.world.Advance(1.0);  // longer than the half second since initialisation
    for (int i = 0; i < 6; ++i) {
        s.manager->PlayAudio(AudioID::Collect);
        s.world.Advance(0.1);
    }
    s.world.Advance(0.5);  // 0.6 s after the last play
    s.manager->PlayAudio(AudioID::Collect);
    const std::vector<float> pitches = s.PitchesOf("Collect");
    // Each quick play adds 0.25 until the maximum of 2.0, which the fifth play reaches and the
    // sixth holds. The seventh comes 0.6 s after the sixth, more than the half second allowed, and
    // starts again at 1.0.
    const std::vector<float> expected{1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.0f, 1.0f};
    ASSERT_EQ(pitches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(pitches[i], expected[i], 1e-4) << "play " << i;
    // The table volume of 0.5 counts twice: 0.5 on the source times 0.5 on the play gives 0.25.
    for (const auto& r : s.null().records())
        EXPECT_FLOAT_EQ(r.gain, 0.25f) << "the volume sets the source and scales each play";
}

TEST(AudioManager, WithoutPitchModeThePitchStaysAsInitialised) {
    Sounds s;
    for (int i = 0; i < 4; ++i) s.manager->PlayAudio(AudioID::Put);
    EXPECT_EQ(s.PitchesOf("Put"), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST(AudioManager, OverlappingPlaysTakeFreeVoicesThenReuseTheOldest) {
    Sounds s;
    // Five plays in one instant on a source of four voices: the fifth cuts the first.
    for (int i = 0; i < platform::AudioSource::kVoices + 1; ++i) s.manager->PlayAudio(AudioID::Throw);
    std::vector<int> voices;
    for (const auto& r : s.null().records()) voices.push_back(r.voice);
    EXPECT_EQ(voices, (std::vector<int>{0, 1, 2, 3, 0}));
    // Once they have all ended, play starts on the first free voice again.
    s.world.Advance(1.0);
    s.manager->PlayAudio(AudioID::Throw);
    // The last play before the pause took voice 0, so simply moving on to the next voice would
    // give 1. Getting 0 shows that the search for a free voice starts from the first.
    EXPECT_EQ(s.null().records().back().voice, 0);
    EXPECT_EQ(s.null().CountOf("Throw"), 6u);
}

TEST(AudioManager, AShortTableLogsTheMissingSoundsAndTheyPlayNothing) {
    Sounds s(1);
    EXPECT_TRUE(s.world.logs().Contains("the audio table has no sound for AudioID 1"));
    EXPECT_TRUE(s.world.logs().Contains("the audio table has no sound for AudioID 2"));
    s.manager->PlayAudio(AudioID::Put);
    s.manager->PlayAudio(AudioID::Throw);
    // A value beyond the end of the table must be ignored too, not used as an index.
    s.manager->PlayAudio(static_cast<AudioID>(7));
    EXPECT_EQ(s.null().total(), 0u);
    s.manager->PlayTestAudio();  // Collect
    EXPECT_EQ(s.null().CountOf("Collect"), 1u);
    // A second Initialize changes nothing.
    s.manager->Initialize();
    // The table has one entry and so one source; a repeated set-up would have added another.
    EXPECT_EQ(s.manager->gameObject().GetComponents<platform::AudioSource>().size(), 1u);
}

TEST(AudioSource, APitchThatIsNotAboveZeroIsClampedWithOneLogLine) {
    testsupport::TestWorld world;
    auto& source = world.MakeWith<platform::AudioSource>("Source");
    struct Case {
        float in;
        float out;
    };
    // Zero and negative values rise to the minimum, NaN becomes the neutral 1.0, infinity drops to
    // the maximum, and a normal value passes unchanged.
    const Case cases[] = {{0.0f, platform::AudioSource::kMinPitch},
                          {-2.0f, platform::AudioSource::kMinPitch},
                          {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                          {std::numeric_limits<float>::infinity(), platform::AudioSource::kMaxPitch},
                          {1.5f, 1.5f}};
    for (const Case& c : cases) {
        source.SetPitch(c.in);
        EXPECT_FLOAT_EQ(source.pitch, c.out) << c.in;
    }
    // Zero, -2 and NaN all fail the test for being above 0, yet the message appears once, so a
    // pitch that stays bad does not flood the log.
    EXPECT_EQ(world.logs().Count("is not a number above 0"), 1u);
}
