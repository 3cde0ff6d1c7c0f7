/*
 * Keeps the boss's life and turns its end into the level's victory. Enabling finds the player,
 * starts the attacks and, the first time, subscribes to the level's outcome; damage then flows
 * through GetDamage to the life listener, the progress bar and, at zero, Die. Late updates send
 * the boss after a player who has moved away. Many of these calls run outside listeners that may
 * destroy the boss, so handles to itself are checked before its members are used again.
 */
#include "enemies/BossBase.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "enemies/BossAttack.h"
#include "enemies/BossMovement.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/Listener.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "play/ProgressUpdateArgs.h"

namespace Orbek::Strondel {

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

BossBase::BossBase() = default;
BossBase::~BossBase() = default;

// Fills the life only: isdead and TotalDamageTaken keep their values, so this does not revive a
// dead boss.
void BossBase::Setup(platform::SceneObject* Target) {
    PlayerBase = Target;
    CurrentLife = MaxLife;
    // The bar went out when the boss came to life, before it had any: show it whole.
    if (registered) UpdateProgressBar();
}

void BossBase::OnEnable() {
    if (MainManager* main = MainManager::Existing()) {
        // The target is set before the first cast because BossSpawnSkill passes PlayerBase on to
        // the enemies it calls.
        if (InGameManager* igm = main->IGM.Get()) PlayerBase = igm->playerOBJ;
    }
    const platform::Handle<BossBase> self(this);
    if (BossAttack* attack = bossAttack.Get()) {
        attack->resetSkills();
        attack->CastSkill();
    }
    // The cast may have destroyed the boss.
    if (!self) return;
    // Taken afresh at each enabling: the material the model wears now is the one ReAssingMaterials
    // puts back.
    paintMaterials.clear();
    if (const platform::MeshRenderer* mesh = ModelMesh.Get()) paintMaterials.push_back(mesh->material);
    if (!registered) {
        registered = true;
        // Nothing raises area damage for the boss on the bus; it hears the level's outcome instead.
        if (EventManager* bus = MainManager::ExistingBus()) {
            bus->Register(EventTypes::LevelSuccess, Listener::Of<&BossBase::OutcomeHeard>(this), true);
            bus->Register(EventTypes::LevelFail, Listener::Of<&BossBase::OutcomeHeard>(this), true);
        }
        UpdateProgressBar();
    }
}

void BossBase::OutcomeHeard(EventArgs*) { outcomeHeard_ = true; }

// Two sources are asked: the flag covers an outcome announced since the boss subscribed, the game
// state one that was decided before.
bool BossBase::OutcomeKnown() const {
    if (outcomeHeard_) return true;
    const GameParameters* parameters = GameParameters::TryInstance();
    return parameters && (parameters->State == GameState::Win || parameters->State == GameState::Fail);
}

void BossBase::GetDamage(float damage) {
    if (std::isnan(damage)) return;  // would leave a life no hit can end
    CurrentLife -= damage;
    // Counts the full hit, including what exceeds the remaining life: a hit of 50 on 30 life adds
    // 50.
    TotalDamageTaken += damage;
    // With 30 life left, a hit of 50 gives -20, which is stored as 0 and kills here; a hit of
    // exactly 30 gives 0 and kills in the other branch. Negative damage heals, but not beyond
    // MaxLife: -20 at 990 of 1000 ends at 1000.
    if (CurrentLife < 0.0f) {
        CurrentLife = 0.0f;
        Die();
    } else {
        CurrentLife = std::min(CurrentLife, MaxLife);
        if (CurrentLife == 0.0f) Die();
    }
    // The death's listeners may have ended the level and the boss with it.
    const platform::Handle<BossBase> self(this);
    if (lifeChange) {
        // Called through a copy, because the listener may register another callback or destroy the
        // boss, and with it lifeChange, while it runs.
        const OnLifeChange call = lifeChange;
        call();
    }
    if (self) UpdateProgressBar();
}

void BossBase::OnDirectDamage(const glm::vec3& center, float range, float damage) {
    if (!gameObject().activeInHierarchy() || !isInRange(center, range)) return;
    GetDamage(damage);
}

bool BossBase::isInRange(const glm::vec3& center, float range) const {
    // Measured to the boss's position, not to the surface of its body; a distance equal to `range`
    // still counts as a hit.
    return range >= glm::distance(transform().position(), center);
}

float BossBase::GetHealtPercent() { return MaxLife > 0.0f ? CurrentLife / MaxLife : 0.0f; }

void BossBase::Heal(float healt) {
    if (std::isnan(healt)) return;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires of its
    // bounds.
    CurrentLife = std::clamp(CurrentLife + healt, 0.0f, std::max(MaxLife, 0.0f));
    if (lifeChange) {
        const OnLifeChange call = lifeChange;
        call();
    }
}

void BossBase::UpdateProgressBar() {
    // One record is made at the first update and reused, so its contents change with the next one.
    if (!pargs) pargs = std::make_unique<ProgressUpdateArgs>();
    pargs->Text = "!!BOSS!!";
    // The fraction of life lost, not left: 250 of 1000 gives 0.75. A MaxLife of zero or less gives
    // 0 instead of a division by zero.
    pargs->percent = MaxLife > 0.0f ? 1.0f - CurrentLife / MaxLife : 0.0f;
    if (EventManager* bus = MainManager::ExistingBus()) bus->InvokeEvent(EventTypes::OnChapterBarUpdate, pargs.get());
}

void BossBase::CheckDistance() {
    const platform::SceneObject* player = PlayerBase.Get();
    if (!player) return;
    // While the player is farther away than this, each late update sets a new destination, so the
    // boss tracks a moving target.
    if (glm::distance(player->transform().position(), transform().position()) > kFollowDistance) {
        if (BossMovement* movement = BM.Get()) movement->StartWalk();
    }
}

void BossBase::Die() {
    if (isdead) return;
    // Set first: a listener of the victory that hurts the boss again must not win twice.
    isdead = true;
    // Read before the state is set below: once the state is Win, OutcomeKnown returns true and
    // LevelSuccess would not be raised.
    const bool decided = OutcomeKnown();
    const platform::Handle<BossBase> self(this);
    if (!decided) {
        // The state changes before the event goes out, so listeners of LevelSuccess already find
        // Win.
        if (GameParameters* parameters = GameParameters::TryInstance()) parameters->SetGameState(GameState::Win);
        Orbek::Managers::Events::EventRunner::LevelSuccess();
    } else {
        platform::Log::Info("BossBase " + gameObject().GetName() +
                            ": died after the level was decided; no second outcome");
    }
    if (self) gameObject().SetActive(false);
}

void BossBase::ReAssingMaterials() {
    platform::MeshRenderer* mesh = ModelMesh.Get();
    if (mesh && !paintMaterials.empty()) mesh->SetMaterial(paintMaterials.front());
}

void BossBase::OnUpdate() {
    if (platform::Input::KeyHeld(platform::KeyCode::E)) GetDamage(kDebugDamagePerFrame);
}

void BossBase::OnLateUpdate() { CheckDistance(); }

STRONDEL_REGISTER(BossBase, "BossBase", platform::TypeKind::Component)
    .Field("MaxLife", &BossBase::MaxLife)
    .Field("speed", &BossBase::speed)
    .Field("BM", &BossBase::BM)
    .Field("bossAttack", &BossBase::bossAttack)
    .Field("ModelMesh", &BossBase::ModelMesh)
    .Method("Die", static_cast<void (BossBase::*)()>(&BossBase::Die));

}  // namespace Orbek::Strondel
