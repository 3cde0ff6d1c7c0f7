/*
 * Places a pooled collectable at this object's pose and uses `collected` as a gate: a player's
 * touch closes it and schedules the respawn, which opens it again.
 */
#include "train/CollectableSpawner.h"

#include "framework/boot/MainManager.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/PoolingManager.h"

void CollectableSpawner::OnStart() { CreateCollectable(); }

void CollectableSpawner::CreateCollectable() {
    // Reopened before the pool lookup, so a later visit still schedules a respawn when no manager
    // or pool was there to place anything.
    collected = false;
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    Orbek::Managers::PoolingManager* pools = main ? main->poolingManager.Get() : nullptr;
    if (pools) pools->GetGameObjectById(PoolID::Collectable, transform().position(), transform().rotation());
}

void CollectableSpawner::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Player") || collected) return;
    collected = true;
    // The spawner may be gone before the delay ends, so the callback holds a handle and not
    // `this`.
    const platform::Handle<CollectableSpawner> self(this);
    CallAfter(kRespawnAfter, "CreateCollectable", [self] {
        if (CollectableSpawner* s = self.Get()) s->CreateCollectable();
    });
}

STRONDEL_REGISTER(CollectableSpawner, "CollectableSpawner", platform::TypeKind::Component)
    .Method("CreateCollectable", &CollectableSpawner::CreateCollectable);
