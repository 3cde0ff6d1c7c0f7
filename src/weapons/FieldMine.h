#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/content/Material.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/rendering/MeshRenderer.h"
#include "skills/ActiveSkillSpawnEventArgs.h"
#include "skills/DetectorArgument.h"
#include "skills/ISkillSpaw.h"
#include "skills/IncrementingProperty.h"

// A mine the spawn skill places. It pings for enemies once a second; the first ping that is
// answered arms it: it blinks faster and faster and, 2 s later, hits the first numberOfInteract
// enemies of that ping wherever they are by then.
//
// Everything it schedules is its own and ends with it: a mine deactivated early (taken back at a
// level's end) neither pings, blinks nor explodes later, and a mine placed again starts over.
class FieldMine : public platform::Behaviour, public ISkillSpaw {
public:
    std::optional<ActiveSkillSpawnEventArgs> incomingArgs;
    bool MineActivated = false;
    DetectorArgument DetectorArg;
    // The explosion effect, taken from its pool when the mine explodes.
    platform::Handle<platform::ParticleSystem> ExplosionFX;
    // Entries 0 and 1 are the two blink materials.
    std::vector<platform::Handle<platform::Material>> SwapMaterials;
    // Its material blinks; it has one slot, the one that blinks.
    platform::Handle<platform::MeshRenderer> MineMesh;
    float loopStart = 0.0f;
    std::int32_t swapIndex = 0;
    std::vector<platform::Handle<platform::SceneObject>> Targets;
    std::int32_t numberOfInteract = 3;
    // Its value is the explosion's damage.
    platform::Handle<IncrementingProperty> MineIncrementingProperty;

    // Needs a spawn record; without one the mine logs and stays idle.
    void SetArgs(SkillArgument* Arg) override;
    void ResetList();
    void detectorsignal();
    void signalBack(platform::SceneObject& go);
    void lightLoop();
    void resetLight();
    void explode();

    void OnDisable() override;

private:
    void StopOwnTimers();

    std::vector<std::int32_t> delays_;
};
