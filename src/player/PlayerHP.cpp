/*
 * Tracks CurrentLife against a maximum read afresh from Life, and tells observers as it changes.
 * Damage, healing, the OnHealtChange event and the regeneration in OnLateUpdate each edit
 * CurrentLife and then call RaiseOnLifeChange. Setup fills the life and registers for the event,
 * so it comes before play. OnLevelUp compares the maximum with oldmax and shifts the life by the
 * difference. GetDamage and checkIsDead call Die at zero, and isDead lets its body run once.
 */
#include "player/PlayerHP.h"

#include <algorithm>

#include "framework/events/EventManager.h"
#include "framework/events/ExistingBus.h"
#include "platform/base/Log.h"
#include "platform/loop/Time.h"
#include "platform/objects/CallbackScope.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"
#include "player/HealthArg.h"
#include "services/HapticController.h"
#include "skills/IncrementingProperty.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

namespace {

GameState CurrentState() {
    const GameParameters* parameters = GameParameters::TryInstance();
    return parameters ? parameters->State : GameState::WelcomeMenu;
}

}  // namespace

float PlayerHP::Maximum() const {
    IncrementingProperty* life = Life.Get();
    return life ? life->GetValue() : 0.0f;
}

// Tokens are handed out in rising order and appended, so observers_ stays sorted by token; the
// binary search in RaiseOnLifeChange depends on that.
std::int32_t PlayerHP::SubscribeOnLifeChange(std::function<void()> observer) {
    const std::int32_t token = nextToken_++;
    observers_.push_back({token, std::move(observer)});
    return token;
}

void PlayerHP::UnsubscribeOnLifeChange(std::int32_t token) {
    std::erase_if(observers_, [token](const Observer& o) { return o.token == token; });
}

void PlayerHP::RaiseOnLifeChange() {
    if (observers_.empty()) return;
    // Observers may subscribe, unsubscribe or destroy this while being called.
    // Walked by token, not by index: a removal during a call must not shift the next observer past
    // the walk, and one added during the call (a newer token) waits for the next change.
    const platform::Handle<PlayerHP> self(this);
    // The first token not yet issued when the walk starts. With tokens 1, 2 and 3 this is 4: if
    // the call of 1 removes 2, the search after 1 finds 3, and an observer added meanwhile gets 4
    // and ends the walk.
    const std::int32_t last = nextToken_;
    std::int32_t heard = 0;  // tokens start at 1
    for (;;) {
        PlayerHP* alive = self.Get();
        if (!alive) return;
        const auto next = std::upper_bound(alive->observers_.begin(), alive->observers_.end(), heard,
                                           [](std::int32_t token, const Observer& o) { return token < o.token; });
        if (next == alive->observers_.end() || next->token >= last) return;
        heard = next->token;
        // Copied before the call, because an observer that unsubscribes itself would otherwise
        // destroy the function while it runs, and a new subscription could move the vector's
        // storage.
        std::function<void()> call = next->call;
        if (call) call();
    }
}

// The token is discarded, so an observer registered this way stays as long as the player does.
void PlayerHP::RegisterOnLifeChange(OnLifeChange lifeChanged) { SubscribeOnLifeChange(std::move(lifeChanged)); }

void PlayerHP::OnSceneLoadComplete() { Setup(); }

void PlayerHP::Setup() {
    // One registration per player; it goes when the player is destroyed.
    if (!altarRegistered_) {
        // With no bus yet the flag stays false, and a later Setup tries again.
        if (EventManager* bus = Orbek::Managers::ExistingBus()) {
            bus->Register(EventTypes::OnHealtChange, Listener::Of<&PlayerHP::HealtAltar>(this));
            altarRegistered_ = true;
        }
    }
    // Observers are not called here; they hear of the refill at the next OnLateUpdate.
    CurrentLife = Maximum();
    StopAllRoutines();
    CancelCalls();
}

void PlayerHP::OnDestroy() {
    if (!altarRegistered_) return;
    if (EventManager* bus = Orbek::Managers::ExistingBus())
        bus->Unregister(EventTypes::OnHealtChange, Listener::Of<&PlayerHP::HealtAltar>(this));
    altarRegistered_ = false;
}

void PlayerHP::GetDamage(float damage) {
    Orbek::Utility::HapticController::Light();
    float f1 = 1.0f;
    float f2 = 1.0f;
    // Both factors stay 1 without a DamageReduction. Otherwise they multiply: 20 damage with
    // factors 0.5 and 0.8 costs 8 life.
    if (IncrementingProperty* reduction = DamageReduction.Get()) {
        const IncrementingProperty* life = Life.Get();
        f1 = reduction->GetPassiveValue(life ? life->Level : 0);
        f2 = reduction->GetValue();
    }
    // Entered from an enemy's callbacks: the player stays in memory until this returns, whatever
    // the level's failure destroys.
    const platform::CallbackScope scope(this);
    // Takes in a changed maximum first, so the hit is subtracted from the adjusted life.
    OnLevelUp();
    const float applied = damage * f1 * f2;
    CurrentLife -= applied;
    if (CurrentLife <= 0.0f) {
        CurrentLife = 0.0f;
        Die();
    }
    RaiseOnLifeChange();
    // Counts the whole reduced hit, even the part below zero: 8 on a remaining 5 adds 8. This
    // write follows the callbacks, so it relies on the scope above.
    totalDamageTaken += applied;
}

// Returns a fraction, not a number out of 100: 30 of 120 gives 0.25.
float PlayerHP::GetHealtPercent() {
    const float maximum = Maximum();
    if (maximum > 0.0f) return CurrentLife / maximum;
    if (!reportedNoMaximum_) {
        reportedNoMaximum_ = true;
        platform::Log::Error("PlayerHP " + gameObject().GetName() + ": the maximum health is not positive; 0 percent");
    }
    return 0.0f;
}

// The inner max keeps the upper bound from falling below zero, since std::clamp is undefined with
// reversed bounds. Observers are not called from here.
void PlayerHP::SetHealt(float healt) { CurrentLife = std::clamp(healt, 0.0f, std::max(Maximum(), 0.0f)); }

void PlayerHP::Heal(float healt) {
    CurrentLife = std::clamp(CurrentLife + healt, 0.0f, std::max(Maximum(), 0.0f));
    RaiseOnLifeChange();
}

void PlayerHP::Die() {
    if (isDead) return;
    // Set first: a listener of LevelFail that hurts the player again must not lose the level twice.
    isDead = true;
    // Raised before the state is set, so this event's listeners run before SetGameState(Fail).
    if (EventManager* bus = Orbek::Managers::ExistingBus()) bus->InvokeEvent(EventTypes::LevelFail, nullptr);
    if (GameParameters* parameters = GameParameters::TryInstance()) parameters->SetGameState(GameState::Fail);
    if (platform::Animator* animator = anim.Get()) animator->SetTrigger("Die");
}

void PlayerHP::checkIsDead() {
    if (CurrentLife <= 0.0f) {
        CurrentLife = 0.0f;
        Die();
    }
    RaiseOnLifeChange();
}

void PlayerHP::OnLevelUp() {
    const float maximum = Maximum();
    if (oldmax == maximum) return;
    // Keeps the missing amount the same: 40 of 100 becomes 60 of 120. On the first call oldmax is
    // still 0, so the whole maximum is added and the clamp holds the result at the maximum.
    CurrentLife = std::clamp(CurrentLife + maximum - oldmax, 0.0f, std::max(maximum, 0.0f));
    RaiseOnLifeChange();
    oldmax = maximum;
    checkIsDead();
}

void PlayerHP::HealtAltar(EventArgs* args) {
    // A null args fails the cast too and takes the same error path.
    auto* change = dynamic_cast<HealthArg*>(args);
    if (!change) {
        platform::Log::Error("PlayerHP.HealtAltar: expected a HealthArg record; ignored");
        return;
    }
    const float maximum = Maximum();
    bool known = true;
    float next = CurrentLife;
    // With a maximum of 200, a Percentage of 0.25 adds 50 points, while a Constant of 25 adds 25.
    // An unknown type changes nothing and calls no observer.
    switch (change->type) {
        case HealtChangeType::Percentage:
            next = CurrentLife + change->valueChange * maximum;
            break;
        case HealtChangeType::Constant:
            next = CurrentLife + change->valueChange;
            break;
        default:
            known = false;
            break;
    }
    if (known) {
        CurrentLife = std::clamp(next, 0.0f, std::max(maximum, 0.0f));
        RaiseOnLifeChange();
        if (change->valueChange > 0.0f) {
            if (platform::ParticleSystem* particle = HealtParticle.Get()) particle->Play();
        }
    }
    // In the welcome menu the change does not last: life goes back to full after the observers
    // have run.
    if (CurrentState() == GameState::WelcomeMenu) CurrentLife = Maximum();
}

void PlayerHP::OnLateUpdate() {
    const float maximum = Maximum();
    IncrementingProperty* regenerate = Regenerate.Get();
    // Regenerate is a share of the maximum per second: 0.02 with a maximum of 100 gives 2 points a
    // second, or 100 in the welcome menu.
    float gain = maximum * (regenerate ? regenerate->GetValue() : 0.0f) * platform::Time::DeltaTime();
    if (CurrentState() == GameState::WelcomeMenu) gain *= 50.0f;
    CurrentLife = std::clamp(CurrentLife + gain, 0.0f, std::max(maximum, 0.0f));
    RaiseOnLifeChange();
}

STRONDEL_REGISTER(PlayerHP, "PlayerHP", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("Life", &PlayerHP::Life)
    .Field("Regenerate", &PlayerHP::Regenerate)
    .Field("DamageReduction", &PlayerHP::DamageReduction)
    .Field("HealtParticle", &PlayerHP::HealtParticle)
    .Field("anim", &PlayerHP::anim)
    .Method("OnLevelUp", &PlayerHP::OnLevelUp);
