/*
 * Each late update counts down a timer and measures the distance from the last splash, and Paint
 * runs when either limit is reached. Paint restarts both measures before it looks for the pool, so
 * an attempt that finds no pool waits for the full interval or distance again instead of retrying
 * every frame.
 */
#include "visuals/PaintController.h"

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "platform/base/Log.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/PoolingManager.h"
#include "skills/IncrementingProperty.h"
#include "visuals/PaintSplash.h"

void PaintController::OnLateUpdate() {
    distance = glm::distance(lastpoint, transform().position());
    wait -= platform::Time::DeltaTime();
    if (wait <= 0.0f || distance >= kSpacing) Paint();
}

void PaintController::Paint() {
    lastpoint = transform().position();
    wait = maxtime;
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    Orbek::Managers::PoolingManager* pools = main ? main->PoolingManager() : nullptr;
    if (!pools) return;
    const platform::Handle<PaintController> self(this);
    platform::SceneObject* taken = pools->GetGameObjectById(PoolID::Paint).Get();
    // The handle shows whether this component still exists after the pool call, before its members
    // are written.
    if (!self || !taken) return;
    splash = taken;
    IncrementingProperty* damage = incrementingProperty.Get();
    if (PaintSplash* s = taken->GetComponent<PaintSplash>()) {
        // Without a property the splash is still placed, with damage 0.
        s->Setup(lastpoint, damage ? damage->GetValue() : 0.0f);
    } else {
        platform::Log::Warning("PaintController: the Paint pool's object has no PaintSplash");
    }
}

STRONDEL_REGISTER(PaintController, "PaintController", platform::TypeKind::Component)
    .Field("maxtime", &PaintController::maxtime)
    .Field("incrementingProperty", &PaintController::incrementingProperty)
    .Method("Paint", &PaintController::Paint);
