/*
 * Rescales its own object whenever the bullet-rain event arrives. OnStart registers Bullet, which
 * reads the linked skill's level at that moment and maps it to a uniform scale.
 */
#include "skills/LevelBasedUpgrades.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeBuilder.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;

// Level 0 and below share the scale of level 1, and level 4 and above stay at 2.
float LevelBasedUpgrades::ScaleForLevel(int level) {
    if (level <= 1) return 0.5f;
    if (level == 2) return 1.2f;
    if (level == 3) return 1.5f;
    return 2.0f;
}

void LevelBasedUpgrades::OnStart() {
    if (auto* bus = Orbek::Managers::MainManager::ExistingBus()) {
        bus->Register(EventTypes::BulletRainUsed, Listener::Of<&LevelBasedUpgrades::Bullet>(this), true);
    }
}

void LevelBasedUpgrades::Bullet(EventArgs*) {
    // Without a linked skill the level counts as 0, which gives a scale of 0.5.
    transform().SetLocalScale(glm::vec3(ScaleForLevel(FlameIncrement ? FlameIncrement->Level : 0)));
}

STRONDEL_REGISTER(LevelBasedUpgrades, "LevelBasedUpgrades", platform::TypeKind::Component)
    .Field("FlameIncrement", &LevelBasedUpgrades::FlameIncrement);
