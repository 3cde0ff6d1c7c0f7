#include "app/Autopilot.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "framework/MainManager.h"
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

namespace app {
namespace {

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Flat(a - b)); }

}  // namespace

void Autopilot::FindLevel() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    platform::SceneManager& scenes = engine->scenes();
    stack_ = GetComponent<CollectableControler>();
    if (!rails_) rails_ = scenes.FindObjectOfType<RailController>();
    if (!train_) train_ = scenes.FindWithTag("Train");
    turretStations_.clear();
    for (CraftController* station : scenes.FindObjectsOfType<CraftController>(true)) {
        if (station->turret) turretStations_.emplace_back(station);
    }
    materials_.clear();
    for (platform::SceneObject* item : scenes.FindGameObjectsWithTag("Collectable")) materials_.emplace_back(item);
}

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
        if (anchor && item->transform().IsChildOf(*anchor)) continue;
        const auto* element = item->GetComponent<Orbek::Managers::Pool::PoolElement>();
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
        if (d < kFleeRadius && d > 1e-3f) push += away / d * ((kFleeRadius - d) / kFleeRadius) * 2.5f;
    }
    return push;
}

void Autopilot::ConsiderTurret(const glm::vec3& from, int horde, bool building) {
    const GameParameters* parameters = GameParameters::TryInstance();
    const Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    const float now = static_cast<float>(platform::Time::GameTimePrecise());
    inTurret_ = igm && igm->TurretActive;
    if (inTurret_) {
        // Leave once the horde thins, or after a while when there is building to do.
        if (horde < kHordeCount / 2 || (building && now - turretSince_ > 8.0f))
            platform::UiButtons::PressByName(kLeaveButton);
        return;
    }
    const platform::SceneObject* train = train_.Get();
    if (!parameters || parameters->State != GameState::Playing || !train || horde < kHordeCount) return;
    if (FlatDistance(train->transform().position(), from) > kTurretReach) return;
    if (platform::UiButtons::PressByName(kTurretButton)) turretSince_ = now;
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

    CraftController* station = StationToFeed();
    const CollectableControler* stack = stack_.Get();
    const int carried = stack ? static_cast<int>(stack->collectables.size()) : 0;
    const int needed = station ? station->required - station->counter : 0;
    platform::SceneObject* material = NearestMaterial(here);
    ConsiderTurret(here, horde, station != nullptr);
    if (inTurret_) {
        doing_ = "turret";
        input_ = glm::vec3(0.0f);
        held_ = false;
        return;
    }

    glm::vec3 target = here;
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
    glm::vec3 toward = Flat(target - here);
    const float distance = glm::length(toward);
    glm::vec3 walk = distance > 0.3f ? toward / distance : glm::vec3(0.0f);
    walk += push;
    // Pressed against a rock: slide along it for a while.
    if (FlatDistance(here, lastPosition_) < 0.05f && glm::length(walk) > 0.1f) {
        ++stuckLooks_;
    } else {
        stuckLooks_ = 0;
    }
    lastPosition_ = here;
    if (stuckLooks_ >= 2) walk = glm::vec3(walk.z, 0.0f, -walk.x) + walk * 0.3f;
    const float length = glm::length(walk);
    input_ = length > 1e-3f && std::isfinite(length) ? walk / std::max(length, 1.0f) : glm::vec3(0.0f);
    held_ = length > 1e-3f;
}

void Autopilot::OnUpdate() {
    const float now = static_cast<float>(platform::Time::GameTimePrecise());
    if (now < nextThink_) return;
    nextThink_ = now + kThinkEvery;
    Think();
}

}  // namespace app
