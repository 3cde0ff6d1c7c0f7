#pragma once

#include <functional>

// Anything with health that weapons, skills and life bars can reach: enemies, the boss, the player.
class ILife {
public:
    // Called after health changes; a life bar binds it with a handle to itself.
    using OnLifeChange = std::function<void()>;

    virtual ~ILife() = default;

    virtual void RegisterOnLifeChange(OnLifeChange lifeChanged) = 0;
    virtual void Setup() = 0;
    virtual void GetDamage(float damage) = 0;
    virtual float GetTotalDamageTaken() = 0;
    virtual float GetHealt() = 0;
    virtual float GetHealtPercent() = 0;
    virtual void SetHealt(float healt) = 0;
    virtual void Heal(float healt) = 0;
    virtual bool IsDead() = 0;
    virtual void Die() = 0;
};
