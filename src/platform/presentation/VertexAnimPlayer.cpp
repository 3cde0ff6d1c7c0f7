/*
 * Keeps the clock of a baked animation without any per-frame work. The time played is offset_, the
 * part already folded in, plus the game time since base_ multiplied by appliedSpeed_ while
 * running_ is set. Whatever changes the rate or halts the clock calls Rebase first, so that the
 * past stays counted at the rate it was played at. The readers wrap or clamp that sum to the
 * current animation's length.
 */
#include "platform/presentation/VertexAnimPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {
namespace {

// CurrentName returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoName;

double Now() { return Time::GameTimePrecise(); }

double Length(const VertexAnimPlayer::Animation& animation) {
    return std::isfinite(animation.length) && animation.length > 0.0f ? animation.length : 0.0;
}

}  // namespace

bool VertexAnimPlayer::Play(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= animations.size()) {
        // Remembers each refused index, so a caller that retries every frame logs it once.
        if (std::find(reported_.begin(), reported_.end(), index) == reported_.end()) {
            reported_.push_back(index);
            Log::Warning("VertexAnimPlayer of \"" + gameObject().GetName() + "\": no animation " +
                         std::to_string(index) + " (it has " + std::to_string(animations.size()) + ")");
        }
        return false;
    }
    current_ = index;
    Restart();
    return true;
}

const std::string& VertexAnimPlayer::CurrentName() const {
    // Checked again at each read because `animations` is public and may have shrunk since Play.
    if (current_ < 0 || static_cast<std::size_t>(current_) >= animations.size()) return kNoName;
    return animations[static_cast<std::size_t>(current_)].name;
}

void VertexAnimPlayer::Restart() {
    offset_ = 0.0;
    base_ = Now();
    appliedSpeed_ = SafeSpeed();
}

void VertexAnimPlayer::SetSpeed(float value) {
    // Folds in the time so far at the old rate. After 2 s at speed 1, SetSpeed(3) leaves offset_
    // at 2, and one second later Elapsed gives 2 + 1 × 3 = 5.
    Rebase();
    speed = value;
    appliedSpeed_ = SafeSpeed();
}

double VertexAnimPlayer::SafeSpeed() const { return std::isfinite(speed) && speed > 0.0f ? speed : 0.0; }

void VertexAnimPlayer::Rebase() const {
    const double now = Now();
    // A span spent disabled is dropped: base_ moves on while offset_ stays.
    if (running_) offset_ += (now - base_) * appliedSpeed_;
    base_ = now;
    appliedSpeed_ = SafeSpeed();
}

double VertexAnimPlayer::Elapsed() const {
    // Catches a direct write to `speed`: the time up to this read counts at the old rate, and the
    // new one applies from now.
    if (SafeSpeed() != appliedSpeed_) Rebase();
    return offset_ + (running_ ? (Now() - base_) * appliedSpeed_ : 0.0);
}

float VertexAnimPlayer::time() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= animations.size()) return 0.0f;
    const Animation& animation = animations[static_cast<std::size_t>(current_)];
    const double length = Length(animation);
    if (length <= 0.0) return 0.0f;
    const double elapsed = Elapsed();
    // With length 2 and 5 s elapsed, a looping animation reads 1 and a one-shot reads 2.
    return static_cast<float>(animation.loop ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

float VertexAnimPlayer::normalizedTime() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= animations.size()) return 0.0f;
    const double length = Length(animations[static_cast<std::size_t>(current_)]);
    return length > 0.0 ? static_cast<float>(time() / length) : 0.0f;
}

bool VertexAnimPlayer::IsFinished() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= animations.size()) return false;
    const Animation& animation = animations[static_cast<std::size_t>(current_)];
    // A one-shot whose length counts as 0 is finished as soon as it is chosen.
    return !animation.loop && Elapsed() >= Length(animation);
}

void VertexAnimPlayer::OnEnable() {
    // Runs before running_ is set; the other way round, the time spent disabled would count as
    // played.
    Rebase();
    running_ = true;
    if (!everEnabled_) {
        everEnabled_ = true;
        // An animation chosen by Play before the first enabling is kept, and a default outside the
        // list is passed over without a warning.
        if (current_ < 0 && defaultAnimation >= 0 && static_cast<std::size_t>(defaultAnimation) < animations.size()) {
            Play(defaultAnimation);
        }
    }
}

void VertexAnimPlayer::OnDisable() {
    // Runs while running_ is still set, so the last stretch of play is folded in.
    Rebase();
    running_ = false;
}

STRONDEL_REGISTER(VertexAnimPlayer::Animation, "VertexAnimation", TypeKind::Record)
    .Field("name", &VertexAnimPlayer::Animation::name)
    .Field("length", &VertexAnimPlayer::Animation::length)
    .Field("loop", &VertexAnimPlayer::Animation::loop);

STRONDEL_REGISTER(VertexAnimPlayer, "VertexAnimPlayer", TypeKind::Component)
    .Field("animations", &VertexAnimPlayer::animations)
    .Field("defaultAnimation", &VertexAnimPlayer::defaultAnimation)
    .Field("speed", &VertexAnimPlayer::speed)
    .Method("Play", &VertexAnimPlayer::Play)
    .Method("Restart", &VertexAnimPlayer::Restart)
    .Method("SetSpeed", &VertexAnimPlayer::SetSpeed);

}  // namespace platform
