/*
 * Brings a boss into the level in two stages, so that the caller can place it in between. Create
 * instantiates the template and finds its BossBase; Wake then gives it a target and sets it moving
 * and attacking. Both stages run game code, so objects are held by handle and looked up again
 * afterwards.
 */
#include "play/BossSummon.h"

#include "enemies/BossAttack.h"
#include "enemies/BossBase.h"
#include "enemies/BossMovement.h"
#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Report.h"
#include "platform/scenes/Template.h"
#include "play/ChapterWaveFormation.h"

using Orbek::Strondel::BossBase;

BossBase* BossSummon::Create(platform::Behaviour& caller, Orbek::Strondel::ChapterWaveFormation* chapter, bool& spawned,
                             platform::Handle<platform::SceneObject>& instance) {
    const platform::Template* boss = chapter ? chapter->LevelBoss.Get() : nullptr;
    if (!boss) {
        platform::ReportAbout(caller, platform::LogLevel::Error, "the chapter has no boss to call");
        return nullptr;
    }
    spawned = true;
    const platform::Handle<platform::Behaviour> self(caller);
    instance = boss->Instantiate(caller.gameObject().scene());
    if (!self) return nullptr;
    // Null when the boss was already destroyed during its own creation; that ends in the error
    // branch below, with nothing left to destroy.
    platform::SceneObject* created = instance.Get();
    BossBase* bossBase = created ? created->GetComponent<BossBase>() : nullptr;
    if (!bossBase) {
        platform::ReportAbout(caller, platform::LogLevel::Error,
                              "the chapter's boss " + boss->path() + " has no BossBase; no boss this level");
        if (created) platform::Engine::Current()->Destroy(*created);
        instance = platform::Handle<platform::SceneObject>();
        // Lets a later call try again, since DoBoss returns early while the flag is set.
        spawned = false;
        return nullptr;
    }
    return bossBase;
}

void BossSummon::Wake(platform::Handle<BossBase> boss, platform::SceneObject* target) {
    // The handle is tested before each step, so a boss that goes away in Setup or StartWalk skips
    // the rest.
    if (boss) boss->Setup(target);
    if (Orbek::Strondel::BossMovement* movement = boss ? boss->BM.Get() : nullptr) movement->StartWalk();
    if (Orbek::Strondel::BossAttack* attack = boss ? boss->bossAttack.Get() : nullptr) attack->startLoop();
}
