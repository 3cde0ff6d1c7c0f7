/*
 * Steers the player by turning what it sees of the level into a direction that the game pulls
 * through getInput and isHold. OnUpdate runs on every frame and calls Think at intervals; Think
 * refreshes the cached handles, settles between fighting and building, then lets ConsiderTurret
 * act before it works out a walk. Seated, input_ is the turret's aim; on foot it is the walk, and
 * inTurret_ tells which. The enemy lists are scratch shared by several searches, so each result
 * has to be used before the next search refills them.
 */
#include "app/Autopilot.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/UiButtons.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "player/CollectableControler.h"
#include "pooling/PoolElement.h"
#include "train/CraftController.h"
#include "train/RailController.h"
#include "train/TrainMove.h"
#include "weapons/TurretScripts.h"

namespace app {
namespace {

// Drops the height, so that distances and directions here are those on the ground, whatever the
// slope.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Flat(a - b)); }

}  // namespace

// A negative fightSince_ means that no fight is being timed. With enemies close without a break
// from 10 s, it answers true until 35 s, then false until 45 s, when a new fight may start. A look
// without enemies clears the timer, so only unbroken contact counts towards the limit.
bool Autopilot::Rhythm::Fight(bool enemiesClose, float now) {
    if (now < buildUntil_) return false;
    if (!enemiesClose) {
        fightSince_ = -1.0f;
        return false;
    }
    if (fightSince_ < 0.0f) fightSince_ = now;
    if (now - fightSince_ < kFightSeconds) return true;
    fightSince_ = -1.0f;
    buildUntil_ = now + kBuildSeconds;
    return false;
}

glm::vec3 Autopilot::Orbit(const glm::vec3& here, const glm::vec3& centre, float radius) {
    const glm::vec3 out = Flat(here - centre);
    const float d = glm::length(out);
    // At the centre there is no outward direction to divide out, so a fixed one keeps the promise
    // of unit length. The negated tests also catch NaN.
    if (!(d > 1e-3f) || !(radius > 0.0f)) return glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 radial = out / d;
    const glm::vec3 around(-radial.z, 0.0f, radial.x);
    // Off the circle, the radial part grows until it outweighs the way round.
    const glm::vec3 walk = around + radial * (2.0f * (radius - d) / radius);
    // The two parts are at right angles and the way round has length 1, so the sum is never zero.
    // With radius 4, at 4 out the walk is purely round; at 6 the radial factor is -1, which gives
    // 45 degrees inward.
    return glm::normalize(walk);
}

glm::vec3 Autopilot::AimAt(const glm::vec3& from, const std::vector<glm::vec3>& points, float reach) {
    glm::vec3 best(0.0f);
    // Starting from the reach makes one comparison serve as both range limit and nearest test; a
    // point exactly at the reach still counts.
    float bestDistance = reach;
    for (const glm::vec3& point : points) {
        const glm::vec3 to = Flat(point - from);
        const float d = glm::length(to);
        if (d > 1e-3f && d <= bestDistance) {
            bestDistance = d;
            best = to / d;
        }
    }
    return best;
}

// The rails, train and turret are searched for only while their handles are empty. The turret
// stations and materials are listed afresh each time, and because the lists age between surveys,
// their users check every handle and its active state again.
void Autopilot::FindLevel() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    platform::SceneManager& scenes = engine->scenes();
    stack_ = GetComponent<CollectableControler>();
    if (!rails_) rails_ = scenes.FindObjectOfType<RailController>();
    if (!train_) train_ = scenes.FindWithTag("Train");
    if (!turret_) turret_ = scenes.FindObjectOfType<TurretScripts>();
    turretStations_.clear();
    for (CraftController* station : scenes.FindObjectsOfType<CraftController>(true)) {
        if (station->turret) turretStations_.emplace_back(station);
    }
    materials_.clear();
    for (platform::SceneObject* item : scenes.FindGameObjectsWithTag("Collectable")) materials_.emplace_back(item);
}

// Takes the first station in list order that is active and accepts, not the nearest one; null when
// none does. A missing train or TrainMove counts as a waiting train.
CraftController* Autopilot::StationToFeed() const {
    // While the train rolls there is time for a turret station; once it waits, the rail station in
    // its way comes first.
    const platform::SceneObject* train = train_.Get();
    const TrainMove* move = train ? train->GetComponent<TrainMove>() : nullptr;
    if (move && move->canmove) {
        for (const auto& station : turretStations_) {
            CraftController* c = station.Get();
            if (c && c->gameObject().activeInHierarchy() && c->Accepts()) return c;
        }
    }
    if (const RailController* rails = rails_.Get()) {
        for (const auto& station : rails->_craftControllers) {
            CraftController* c = station.Get();
            if (c && c->gameObject().activeInHierarchy() && c->Accepts()) return c;
        }
    }
    // Matters when the train is not rolling: with no rail station accepting, the turret stations
    // get their turn after all.
    for (const auto& station : turretStations_) {
        CraftController* c = station.Get();
        if (c && c->gameObject().activeInHierarchy() && c->Accepts()) return c;
    }
    return nullptr;
}

platform::SceneObject* Autopilot::NearestMaterial(const glm::vec3& from) const {
    platform::SceneObject* best = nullptr;
    float bestDistance = 1e30f;
    const platform::Transform* anchor = stack_ ? stack_->pos.Get() : nullptr;
    for (const auto& handle : materials_) {
        platform::SceneObject* item = handle.Get();
        if (!item || !item->activeInHierarchy()) continue;
        // Items below the stack's anchor are skipped, or the nearest material would be one it
        // already carries.
        if (anchor && item->transform().IsChildOf(*anchor)) continue;
        const auto* element = item->GetComponent<Orbek::Managers::Pool::PoolElement>();
        // Only an element that refuses collection rules an item out; an item without a PoolElement
        // stays eligible.
        if (element && !element->CanCollect) continue;
        const float d = FlatDistance(item->transform().position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    }
    return best;
}

glm::vec3 Autopilot::AwayFromEnemies(const glm::vec3& from, int& close) {
    close = 0;
    glm::vec3 push(0.0f);
    platform::Physics::OverlapSphereWithTag(from, kHordeRadius, "Enemy", nearby_);
    for (const auto& handle : nearby_) {
        const platform::Collider* enemy = handle.Get();
        if (!enemy) continue;
        ++close;
        const glm::vec3 away = Flat(from - enemy->transform().position());
        const float d = glm::length(away);
        // Each enemy pushes harder the nearer it is, from 0 at 4.5 to almost 2.5. At 2.7 the push
        // is 0.4 * 2.5 = 1, as strong as the unit walk it is added to, so anything nearer wins
        // over the walk.
        if (d < kFleeRadius && d > 1e-3f) push += away / d * ((kFleeRadius - d) / kFleeRadius) * 2.5f;
    }
    return push;
}

// Fills both lists in step, so that index i names the same enemy in each; ConsiderTurret relies on
// this to get from a position to its collider.
void Autopilot::EnemiesAround(const glm::vec3& from, float radius) {
    enemyPoints_.clear();
    enemyColliders_.clear();
    platform::Physics::OverlapSphereWithTag(from, radius, "Enemy", nearby_);
    for (const auto& handle : nearby_) {
        if (const platform::Collider* enemy = handle.Get()) {
            enemyPoints_.push_back(enemy->transform().position());
            enemyColliders_.push_back(handle);
        }
    }
}

glm::vec3 Autopilot::SeatPosition() const {
    if (const platform::SceneObject* train = train_.Get()) return train->transform().position();
    return TurretPosition();
}

glm::vec3 Autopilot::TurretPosition() const {
    if (const TurretScripts* turret = turret_.Get()) return turret->transform().position();
    if (const platform::SceneObject* train = train_.Get()) return train->transform().position();
    // With neither turret nor train known this gives its own position, so Think checks that one of
    // them exists before it walks towards the result.
    return transform().position();
}

// Seated, it aims and decides whether to get up; on foot, it decides whether to press the turret
// button. Whether it is seated is read from the game at each look, not concluded from its own
// button presses.
void Autopilot::ConsiderTurret(const glm::vec3& from, bool fight, bool building) {
    const GameParameters* parameters = GameParameters::TryInstance();
    const Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    const float now = static_cast<float>(platform::Time::GameTimePrecise());
    TurretScripts* turret = turret_.Get();
    inTurret_ = igm && igm->TurretActive;
    const glm::vec3 turretAt = TurretPosition();
    if (inTurret_) {
        EnemiesAround(turretAt, kAimReach);
        if (!enemyPoints_.empty()) lastEnemyNearTurret_ = now;
        // The seat's drag is ours: the turret turns where it aims.
        if (turret && turret->InputAdapter() != this) turret->SetInputAdapter(*this);
        input_ = AimAt(turretAt, enemyPoints_, kAimReach);
        // Followed frame by frame until the next look.
        aimTarget_.Reset();
        // Same range and tie rules as AimAt, so the collider followed between looks is the enemy
        // that input_ was just pointed at.
        float nearest = kAimReach;
        for (std::size_t i = 0; i < enemyPoints_.size(); ++i) {
            const float d = FlatDistance(enemyPoints_[i], turretAt);
            if (d > 1e-3f && d <= nearest) {
                nearest = d;
                aimTarget_ = enemyColliders_[i];
            }
        }
        // Seated it is a still target for anything that reaches the turret: it gets up first.
        const bool reached = glm::length(AimAt(turretAt, enemyPoints_, kSeatDanger)) > 0.0f;
        // Gets up for danger close by, for a quiet spell, or when a station wants feeding and the
        // rhythm is not fighting. The result of the press is not needed: while still seated, the
        // next look tests again.
        if (reached || now - lastEnemyNearTurret_ > kQuietSeconds || (building && !fight))
            platform::UiButtons::PressByName(kLeaveButton);
        return;
    }
    if (!fight) seatWalkSince_ = -1.0f;
    if (!fight || !parameters || parameters->State != GameState::Playing || !turret) return;
    if (FlatDistance(SeatPosition(), from) > kSeatReach) return;
    EnemiesAround(turretAt, kAimReach);
    // Sits only with an enemy in reach and none in the danger zone; otherwise the seated branch
    // would have it get up again at the next look.
    if (enemyPoints_.empty() || glm::length(AimAt(turretAt, enemyPoints_, kSeatDanger)) > 0.0f) return;
    if (platform::UiButtons::PressByName(kTurretButton)) {
        turretSince_ = now;
        // Starts the quiet time afresh; an old stamp could make it leave at the first look that
        // finds no enemy.
        lastEnemyNearTurret_ = now;
    } else {
        // Not offered here and now: go round the turret for a while instead.
        seatRefusedUntil_ = now + kSeatRetrySeconds;
    }
    seatWalkSince_ = -1.0f;
}

void Autopilot::Think() {
    const float now = static_cast<float>(platform::Time::GameTimePrecise());
    if (now >= nextSurvey_ || !stack_) {
        nextSurvey_ = now + 2.0f;
        FindLevel();
    }
    const glm::vec3 here = transform().position();
    int horde = 0;
    const glm::vec3 push = AwayFromEnemies(here, horde);
    EnemiesAround(here, kLureRadius);
    // Uses the enemies around the player, so it must come before ConsiderTurret, which may refill
    // the list with those around the turret.
    const bool fight = rhythm_.Fight(!enemyPoints_.empty(), now);

    CraftController* station = StationToFeed();
    const CollectableControler* stack = stack_.Get();
    const int carried = stack ? static_cast<int>(stack->collectables.size()) : 0;
    const int needed = station ? station->required - station->counter : 0;
    platform::SceneObject* material = NearestMaterial(here);
    ConsiderTurret(here, fight, station != nullptr);
    // ConsiderTurret has already put the aim into input_; going on would overwrite it with a walk.
    if (inTurret_) {
        doing_ = "turret";
        held_ = glm::length(input_) > 0.0f;
        return;
    }

    glm::vec3 target = here;
    glm::vec3 walk(0.0f);
    const bool turretKnown = turret_ || train_;
    if (fight && turretKnown) {
        // Lead the chasers into the turret's reach: to its seat while one may be offered, else
        // round it.
        doing_ = "fighting";
        const glm::vec3 centre = TurretPosition();
        const glm::vec3 toward = Flat(centre - here);
        const float d = glm::length(toward);
        // The first look that heads for the seat starts the timer. If the walk outlasts
        // kSeatWalkSeconds, the seat is ruled out for kSeatRetrySeconds and the same look already
        // goes round the turret instead.
        bool toSeat = turret_ && now >= seatRefusedUntil_;
        if (!toSeat) {
            seatWalkSince_ = -1.0f;
        } else if (seatWalkSince_ < 0.0f) {
            seatWalkSince_ = now;
        } else if (now - seatWalkSince_ > kSeatWalkSeconds) {
            seatRefusedUntil_ = now + kSeatRetrySeconds;
            seatWalkSince_ = -1.0f;
            toSeat = false;
        }
        const glm::vec3 toSeatWay = Flat(SeatPosition() - here);
        if (toSeat && glm::length(toSeatWay) > 0.3f) {
            walk = glm::normalize(toSeatWay);
        } else if (d > kOrbitRadius + 3.0f) {
            // Farther out than 7 (4 + 3) it heads straight in; from there on Orbit bends the
            // approach into the circle.
            walk = toward / d;
        } else {
            walk = Orbit(here, centre, kOrbitRadius);
        }
    } else {
        // Deliver when the stack covers the station's need, or when nothing more is lying about.
        if (station && carried > 0 && (carried >= needed || !material || carried >= 6)) {
            doing_ = "delivering";
            target = station->transform().position();
        } else if (material && (station || carried < 3)) {
            doing_ = "fetching";
            target = material->transform().position();
        } else if (station && carried > 0) {
            doing_ = "delivering";
            target = station->transform().position();
        } else {
            doing_ = "waiting";
            if (const platform::SceneObject* train = train_.Get())
                target = train->transform().position() + glm::vec3(3.5f, 0, 0);
        }
        const glm::vec3 toward = Flat(target - here);
        const float distance = glm::length(toward);
        // Within 0.3 of the target it stands still, though the push from enemies added below can
        // still move it.
        walk = distance > 0.3f ? toward / distance : glm::vec3(0.0f);
    }
    walk += push;
    // Pressed against a rock: slide along it for a while.
    if (FlatDistance(here, lastPosition_) < 0.05f && glm::length(walk) > 0.1f) {
        ++stuckLooks_;
    } else {
        stuckLooks_ = 0;
    }
    lastPosition_ = here;
    // After two looks in a row with hardly any movement, the walk turns a quarter and keeps 0.3 of
    // its old direction: (1, 0, 0) becomes (0.3, 0, -1). The first look that shows movement goes
    // back to the direct way.
    if (stuckLooks_ >= 2) walk = glm::vec3(walk.z, 0.0f, -walk.x) + walk * 0.3f;
    const float length = glm::length(walk);
    // Only shortens: (3, 0, 4) becomes (0.6, 0, 0.8), while a walk of length 0.4 stays as it is. A
    // vanishing or non-finite length gives no input.
    input_ = length > 1e-3f && std::isfinite(length) ? walk / std::max(length, 1.0f) : glm::vec3(0.0f);
    held_ = length > 1e-3f;
}

void Autopilot::OnUpdate() {
    const float now = static_cast<float>(platform::Time::GameTimePrecise());
    if (inTurret_) {
        // When the target is gone or out of reach, input_ keeps its last direction until the next
        // look chooses again.
        if (const platform::Collider* target = aimTarget_.Get()) {
            const glm::vec3 to = Flat(target->transform().position() - TurretPosition());
            const float d = glm::length(to);
            if (d > 1e-3f && d <= kAimReach) input_ = to / d;
        }
    }
    if (now < nextThink_) return;
    // Counted from now, not from the last due time, so a long frame leads to one look and not to
    // several in a row.
    nextThink_ = now + kThinkEvery;
    Think();
}

}  // namespace app
