#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/ILife.h"
#include "platform/content/Material.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace platform {
class MeshRenderer;
}
namespace Orbek::Managers::Events {
class EventArgs;
}
class ProgressUpdateArgs;

namespace Orbek::Strondel {

class BossMovement;
class BossAttack;

// The level's boss: its life, the chapter bar while it lives ("!!BOSS!!", filling as it loses
// life), following the player and its death, which wins the level. Not pooled: the wave executor
// creates it from the chapter's template, then calls Setup, BM.StartWalk and bossAttack.startLoop.
//
// Enabling it (which creating it does) starts its skill loop once; startLoop starts a second one,
// so a boss created late casts each ready skill twice in its first frame (at the template's place,
// then at its spawn point); later the skills' own cool-downs keep the two loops from doubling.
//
// A level is won or lost once: the boss remembers a LevelSuccess or LevelFail it heard (or the
// game state Win or Fail it finds), and a boss that dies after the level's outcome is known only
// goes away, without a second outcome.
class BossBase : public platform::Behaviour, public ILife {
public:
    // Within this distance of the player the boss keeps its last destination.
    static constexpr float kFollowDistance = 5.0f;
    static constexpr float kDebugDamagePerFrame = 10.0f;

    float CurrentLife = 0.0f;
    float MaxLife = 1000.0f;
    float TotalDamageTaken = 0.0f;
    float speed = 3.0f;
    bool registered = false;
    OnLifeChange lifeChange;
    platform::Handle<platform::SceneObject> PlayerBase;
    std::unique_ptr<ProgressUpdateArgs> pargs;
    bool isdead = false;
    platform::Handle<BossMovement> BM;
    platform::Handle<BossAttack> bossAttack;
    std::vector<platform::Handle<platform::Material>> paintMaterials;
    platform::Handle<platform::MeshRenderer> ModelMesh;

    BossBase();
    ~BossBase() override;

    // Target and full life (and the bar showing it).
    void Setup(platform::SceneObject* Target);
    // Area damage: `damage` when the boss is active and within `range` of `center`.
    void OnDirectDamage(const glm::vec3& center, float range, float damage);
    bool isInRange(const glm::vec3& center, float range) const;
    void UpdateProgressBar();
    // Walks after the player again once the player is farther than kFollowDistance.
    void CheckDistance();
    void ReAssingMaterials();
    // Whether this level's outcome is already known.
    bool OutcomeKnown() const;

    // ILife
    void RegisterOnLifeChange(OnLifeChange lifeChanged) override { lifeChange = std::move(lifeChanged); }
    void Setup() override { CurrentLife = MaxLife; }
    void GetDamage(float damage) override;
    float GetTotalDamageTaken() override { return TotalDamageTaken; }
    float GetHealt() override { return CurrentLife; }
    // 0 when MaxLife is not positive.
    float GetHealtPercent() override;
    // Not supported: the boss's life changes only by damage and healing.
    void SetHealt(float) override {}
    void Heal(float healt) override;
    bool IsDead() override { return CurrentLife <= 0.0f; }
    // The victory, once; after the level's outcome is known, only the boss's going away.
    void Die() override;

    void OnEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void OutcomeHeard(Orbek::Managers::Events::EventArgs* args);

    bool outcomeHeard_ = false;
};

}  // namespace Orbek::Strondel
