#pragma once

#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"

namespace platform {

// Plays one of a model's baked animations, chosen by its index in `animations` (the renderer
// poses the model from the index and the time).
//
// Play(index) starts that animation from its beginning; an index outside the list is refused
// with a warning (once per index and player) and changes nothing. On its first enabling the
// player starts `defaultAnimation` when there is one. The clock is scaled game time times
// `speed` (negative or non-finite speeds count as 0); while the player is disabled or its object
// inactive the clock stands still, so switching it off for a moment puts it out of step with
// models that were not. A one-shot animation holds its last frame.
//
// Cost: nothing per frame. The time is worked out when asked for, from the game time at the last
// change (play, restart, speed, enabling).
class VertexAnimPlayer final : public Behaviour {
public:
    struct Animation {
        std::string name;
        float length = 1.0f;  // seconds at speed 1
        bool loop = true;
    };

    std::vector<Animation> animations;
    int defaultAnimation = 0;  // played when first enabled; -1 for none
    float speed = 1.0f;        // authored; change it with SetSpeed

    // False (and a warning) when `index` is not in the list.
    bool Play(int index);
    // -1 before anything played.
    int CurrentIndex() const { return current_; }
    // The current animation's name; empty when none plays.
    const std::string& CurrentName() const;
    // The current animation from its beginning.
    void Restart();
    // Changes the speed from now on. (The clock is not stepped per frame: a direct write to
    // `speed` is seen only at the next call that reads or changes the player, and counts from
    // there.)
    void SetSpeed(float value);

    // Seconds into the current animation (within its length), and the same as a share of it.
    float time() const;
    float normalizedTime() const;
    // A one-shot animation that has reached its end.
    bool IsFinished() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Seconds of animation played since the current one started, at the current speed.
    double Elapsed() const;
    // Folds the time played so far into offset_ and restarts the clock at now.
    void Rebase() const;
    double SafeSpeed() const;

    int current_ = -1;
    bool everEnabled_ = false;
    bool running_ = false;
    mutable double offset_ = 0.0;
    mutable double base_ = 0.0;
    mutable double appliedSpeed_ = 1.0;
    std::vector<int> reported_;
};

}  // namespace platform
