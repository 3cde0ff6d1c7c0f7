/*
 * Answers each request for a spawn place with a random pick from an authored list of transforms.
 * Candidates for wave enemies are first filtered against the navigation mesh, while door points
 * are taken as they are. The object makes itself known to the in-game manager at load, so that
 * manager must already stand in IGM. Both choosers can return none, which callers have to test.
 */
#include "play/SpawnPosAroundPlayer.h"

#include "framework/boot/MainManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/objects/Report.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/InGameManager.h"

void SpawnPosAroundPlayer::OnSceneLoadComplete() {
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    if (igm) {
        igm->spawnPosAroundPlayer = this;
    } else {
        platform::ReportAbout(*this, platform::LogLevel::Error, "no in-game manager to register with");
    }
}

platform::Transform* SpawnPosAroundPlayer::GetAccuratePose() {
    // POSES and hit are scratch space, rewritten by each request, so neither should be relied on
    // between calls.
    POSES.clear();
    for (const auto& candidate : SpawnPoses) {
        platform::Transform* t = candidate.Get();
        if (t && platform::NavMesh::SamplePosition(t->position(), hit, 1.0f, platform::NavMesh::AllAreas)) {
            POSES.push_back(candidate);
        }
    }
    if (POSES.empty()) {
        platform::ReportAboutOnce(reportedNoPoint_, *this, platform::LogLevel::Warning, "no spawn point on the mesh");
        return nullptr;
    }
    // Finding a point arms the warning again, so a later shortage is reported afresh.
    reportedNoPoint_ = false;
    return POSES[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(POSES.size())))].Get();
}

platform::Transform* SpawnPosAroundPlayer::GetRandomDoorPos() {
    if (DoorPose.empty()) {
        platform::ReportAbout(*this, platform::LogLevel::Warning, "no door point");
        return nullptr;
    }
    // No mesh test here, and the chosen handle may read as none.
    return DoorPose[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(DoorPose.size())))].Get();
}

STRONDEL_REGISTER(SpawnPosAroundPlayer, "SpawnPosAroundPlayer", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("SpawnPoses", &SpawnPosAroundPlayer::SpawnPoses)
    .Field("DoorPose", &SpawnPosAroundPlayer::DoorPose);
