/*
 * Picks up items and hands them over from trigger contacts, with `check` as the shared gate:
 * either action closes it and a timed ActivateCheck opens it again. A picked-up item is parented
 * and tweened at once but joins `collectables` 0.25 s later, after which Restack spaces the pile
 * and FixCam moves the camera. Items leave from the back of the list, so the last one settled goes
 * first. Calls that may run other game code are followed by a test of the handles, since the
 * component or the item may be gone by then.
 */
#include "player/CollectableControler.h"

#include "framework/boot/MainManager.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"
#include "play/InGameManager.h"
#include "pooling/PoolElement.h"
#include "services/AudioManager.h"
#include "services/HapticController.h"
#include "train/CraftController.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Pool::PoolElement;
using Orbek::Utility::HapticController;

// Called repeatedly while a contact lasts, so without `check` one stay would act at every physics
// step. A pick-up also delays a hand-over, and the reverse, because both use the same gate.
void CollectableControler::OnTriggerStay(platform::Collider& other) {
    const platform::Handle<CollectableControler> self(this);
    if (other.CompareTag("Collectable") && check) {
        platform::SceneObject& item = other.gameObject();
        PoolElement* element = item.GetComponent<PoolElement>();
        if (element && element->CanCollect) {
            element->CancelDisable();
            // Taken: a second collider of the same item in this step must not take it again.
            element->CanCollect = false;
            AddObjToStack(item);
            if (!self) return;
            check = false;
            CallAfter(kPickUpPause, "ActivateCheck", [self] {
                if (CollectableControler* c = self.Get()) c->ActivateCheck();
            });
            HapticController::Light();
        }
    }
    if (!self) return;
    // An item still in its 0.25 s of settling is not in `collectables` yet and cannot be handed
    // over.
    if (other.CompareTag("Craft") && !collectables.empty() && check) {
        CraftController* station = other.gameObject().GetComponent<CraftController>();
        if (!station || !station->Accepts()) return;
        platform::Transform& target = station->transform();
        // AddMaterial may run code that removes the station, so its transform is reached through a
        // handle afterwards. If it has gone, no item leaves the stack.
        const platform::Handle<platform::Transform> held(target);
        station->AddMaterial();
        if (!self) return;
        // The hand-over's sound, from the manager's table (it runs no game code).
        if (MainManager* main = MainManager::Existing()) {
            if (Orbek::Managers::AudioManager* audio = main->AudioManager()) audio->PlayAudio(AudioID::Put);
        }
        if (platform::Transform* t = held.Get()) RemoveObjFromStack(*t);
        if (!self) return;
        check = false;
        CallAfter(kHandOverPause, "ActivateCheck", [self] {
            if (CollectableControler* c = self.Get()) c->ActivateCheck();
        });
        HapticController::Heavy();
    }
}

void CollectableControler::AddObjToStack(platform::SceneObject& go) {
    platform::Transform* anchor = pos.Get();
    if (!anchor) anchor = &transform();
    const platform::Handle<CollectableControler> self(this);
    const platform::Handle<platform::SceneObject> item(go);
    go.transform().SetParent(anchor, true);
    if (!self || !item) return;
    // With its colliders off the carried item causes no more contacts, and as a kinematic body it
    // follows the parent instead of falling.
    if (auto* sphere = go.GetComponent<platform::SphereCollider>()) sphere->SetEnabled(false);
    if (auto* box = go.GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    if (auto* body = go.GetComponent<platform::Rigidbody>()) body->isKinematic = true;
    if (!self || !item) return;
    platform::Transform& t = item->transform();
    if (collectables.empty()) {
        platform::Tweens::LocalMove(t, glm::vec3(0.0f), 0.25f);
    } else {
        // The bottom item need not lie at height 0: it may still be moving, or a higher item may
        // have become the bottom after Restack dropped a vanished one. The newcomer heads for that
        // height first and Restack lifts it into place.
        const platform::SceneObject* bottom = collectables.front().Get();
        const float height = bottom ? bottom->transform().localPosition().y : 0.0f;
        platform::Tweens::LocalMove(t, glm::vec3(0.0f, height, 0.0f), 0.5f);
    }
    platform::Tweens::Scale(t, t.localScale() / 1.5f, 0.25f);
    // Settles on the stack in real time, whatever the game's time scale.
    platform::Tweens::DelayedCall(*this, 0.25f, [self, item] {
        CollectableControler* c = self.Get();
        if (!c || !item) return;
        c->collectables.push_back(item);
        ++c->counter;
        if (c->collectables.size() >= 2) {
            c->Restack();
            if (CollectableControler* again = self.Get()) again->FixCam(1);
        }
    });
    platform::Tweens::LocalRotate(t, glm::vec3(0.0f), 0.5f);
}

// Each item is aimed at the height of the one below plus `offset`: with 0.5 and a settled bottom
// at 0, the second goes to 0.5. The bottom item itself is not moved. Recounting here brings
// `counter` back in line with the list after items have vanished.
void CollectableControler::Restack() {
    // Items that went away meanwhile (the level's end took its pooled objects back) leave the stack.
    std::erase_if(collectables, [](const platform::Handle<platform::SceneObject>& h) { return !h; });
    counter = static_cast<int>(collectables.size());
    for (std::size_t i = 1; i < collectables.size(); ++i) {
        platform::SceneObject* item = collectables[i].Get();
        const platform::SceneObject* below = collectables[i - 1].Get();
        if (!item || !below) continue;
        platform::Tweens::LocalMove(item->transform(),
                                    glm::vec3(0.0f, below->transform().localPosition().y + offset, 0.0f), 0.1f);
    }
}

// The entry is popped even if its item no longer exists. A living item is unparented first, so it
// stops following the player, then flies to where the target stood at the call and is deactivated
// on arrival.
void CollectableControler::RemoveObjFromStack(platform::Transform& target) {
    if (collectables.empty()) return;
    const platform::Handle<CollectableControler> self(this);
    const platform::Handle<platform::SceneObject> item = collectables.back();
    collectables.pop_back();
    if (counter > 0) --counter;
    if (platform::SceneObject* go = item.Get()) {
        go->transform().SetParent(nullptr, true);
        if (!self) return;
        if (item) {
            platform::Tweens::Move(item->transform(), target.position(), 0.5f).OnComplete([item] {
                if (platform::SceneObject* done = item.Get()) done->SetActive(false);
            });
        }
    }
    Restack();
    FixCam(-1);
}

// The gameplay camera is the second entry of Vcams, so the order of that list matters. Null when
// it cannot be reached, and the camera then stays as it is.
platform::VirtualCamera* CollectableControler::GameplayCamera() const {
    MainManager* main = MainManager::Existing();
    const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    const VcamController* cameras = igm ? igm->vCamController.Get() : nullptr;
    if (!cameras || cameras->Vcams.size() < 2) return nullptr;
    return cameras->Vcams[1].Get();
}

// One item is worth offset / 1.6, which is 0.3125 for an offset of 0.5. From 17.0 a step up ends
// at 17.3125; the next call, in either direction, finds that out of range and sets 17.0 instead of
// taking a step.
void CollectableControler::FixCam(int multi) {
    platform::VirtualCamera* camera = GameplayCamera();
    if (!camera) return;
    const float a = camera->followOffset.y;
    if (a >= kCameraLow && a <= kCameraHigh) {
        const platform::Handle<CollectableControler> self(this);
        platform::Tweens::Value(*this, a, a + offset / 1.6f * static_cast<float>(multi), 0.3f, [self](float value) {
            if (CollectableControler* c = self.Get()) c->FixTween(value);
        });
    } else {
        camera->followOffset = glm::vec3(0.0f, a > kCameraHigh ? kCameraHigh : kCameraLow, kCameraBack);
    }
}

// Runs for each value of the tween and looks the camera up anew. It replaces the whole offset, so
// sideways and depth values set elsewhere are lost.
void CollectableControler::FixTween(float Amout) {
    if (platform::VirtualCamera* camera = GameplayCamera()) camera->followOffset = glm::vec3(0.0f, Amout, kCameraBack);
}

STRONDEL_REGISTER(CollectableControler, "CollectableControler", platform::TypeKind::Component)
    .Field("pos", &CollectableControler::pos)
    .Field("offset", &CollectableControler::offset)
    .Method("ActivateCheck", &CollectableControler::ActivateCheck);
