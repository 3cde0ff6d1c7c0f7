#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "enemies/ILife.h"
#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"

namespace platform {
class Animator;
class ParticleSystem;
}  // namespace platform

namespace Orbek::Managers::Events {
class EventArgs;
}

class IncrementingProperty;

// The player's health. Enemies hurt it, pickups and skill upgrades restore it, it regenerates
// every frame; at zero the level is lost, once.
class PlayerHP : public Orbek::Managers::Game::QoMonoBehaviour, public ILife {
public:
    float CurrentLife = 0.0f;
    platform::Handle<IncrementingProperty> Life;
    platform::Handle<IncrementingProperty> Regenerate;
    platform::Handle<IncrementingProperty> DamageReduction;
    platform::Handle<platform::ParticleSystem> HealtParticle;
    float totalDamageTaken = 0.0f;
    float oldmax = 0.0f;
    bool isDead = false;
    platform::Handle<platform::Animator> anim;

    // OnLifeChange observers; the token unsubscribes.
    std::int32_t SubscribeOnLifeChange(std::function<void()> observer);
    void UnsubscribeOnLifeChange(std::int32_t token);
    void RaiseOnLifeChange();

    void OnSceneLoadComplete() override;

    // ILife
    void RegisterOnLifeChange(OnLifeChange lifeChanged) override;
    void Setup() override;
    void GetDamage(float damage) override;
    float GetTotalDamageTaken() override { return totalDamageTaken; }
    float GetHealt() override { return CurrentLife; }
    // 0 (with one log line) when the maximum is not positive.
    float GetHealtPercent() override;
    void SetHealt(float healt) override;
    void Heal(float healt) override;
    bool IsDead() override { return CurrentLife <= 0.0f; }
    void Die() override;

    void checkIsDead();
    void OnLevelUp();
    void HealtAltar(Orbek::Managers::Events::EventArgs* args);

    // The maximum: the current value of Life, read afresh; 0 without one.
    float Maximum() const;

    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    struct Observer {
        std::int32_t token;
        std::function<void()> call;
    };
    std::vector<Observer> observers_;
    std::int32_t nextToken_ = 1;
    bool altarRegistered_ = false;
    bool reportedNoMaximum_ = false;
};
