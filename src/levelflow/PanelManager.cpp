/*
 * Fades a panel's UI group in and out, with one fade routine at a time. Appear and Disappear both
 * go through StartFade, which stops the running fade and then starts the new one or, on an
 * inactive object, keeps the request for OnEnable to replay. A fade changes the alpha a little
 * each frame and switches pointer blocking and interactivity only at its end. Without a UI group a
 * fade ends with nothing changed.
 */
#include "levelflow/PanelManager.h"

#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Menu {

void PanelManager::Initialize() { canvasGroup = GetComponent<platform::UiGroup>(); }

void PanelManager::Appear(Events::EventArgs*) {
    pressTaken_ = false;
    StartFade(true);
}

void PanelManager::Disappear() { StartFade(false); }

void PanelManager::StartFade(bool shown) {
    StopFade();
    if (!isActiveAndEnabled()) {
        // Only the latest request is kept: Appear and then Disappear on an inactive object leaves
        // just the Disappear pending.
        pending_ = shown ? Pending::Appear : Pending::Disappear;
        return;
    }
    // Cleared here so that a later OnEnable does not replay a request already served.
    pending_ = Pending::None;
    appearDisappearCoroutine = StartRoutine(shown ? AppearRoutine() : DisappearRoutine());
}

void PanelManager::OnEnable() {
    if (pending_ != Pending::None) StartFade(pending_ == Pending::Appear);
}

bool PanelManager::TakePress() {
    if (pressTaken_) return false;
    pressTaken_ = true;
    return true;
}

void PanelManager::StopFade() {
    StopRoutine(appearDisappearCoroutine);
    appearDisappearCoroutine = {};
}

void PanelManager::Finish(bool shown) {
    platform::UiGroup* group = canvasGroup.Get();
    if (!group) return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetBlocksPointer(shown);
    group->SetInteractable(shown);
}

platform::Routine PanelManager::AppearRoutine() {
    // A time of 0 or less would divide by zero: the panel is shown at once.
    if (!(appearTime > 0.0f)) {
        Finish(true);
        co_return;
    }
    for (;;) {
        // Fetched anew after each wait, so a group that has gone meanwhile ends the fade.
        platform::UiGroup* group = canvasGroup.Get();
        if (!group) co_return;
        if (group->alpha < 1.0f) {
            // The step is the frame's share of the full time: with appearTime 0.5 and a frame of
            // 0.125 s it is 0.25, so a panel caught at alpha 0.5 is opaque after two frames.
            group->SetAlpha(group->alpha + platform::Time::DeltaTime() / appearTime);
            co_await platform::EndOfFrame{};
            continue;
        }
        group->SetBlocksPointer(true);
        group->SetInteractable(true);
        co_return;
    }
}

platform::Routine PanelManager::DisappearRoutine() {
    if (!(disappearTime > 0.0f)) {
        Finish(false);
        co_return;
    }
    for (;;) {
        platform::UiGroup* group = canvasGroup.Get();
        if (!group) co_return;
        if (group->alpha > 0.0f) {
            group->SetAlpha(group->alpha - platform::Time::DeltaTime() / disappearTime);
            co_await platform::EndOfFrame{};
            continue;
        }
        group->SetBlocksPointer(false);
        group->SetInteractable(false);
        co_return;
    }
}

STRONDEL_REGISTER(PanelManager, "PanelManager", platform::TypeKind::Component)
    .Field("canvasGroup", &PanelManager::canvasGroup)
    .Field("appearTime", &PanelManager::appearTime)
    .Field("disappearTime", &PanelManager::disappearTime)
    .Method("Disappear", &PanelManager::Disappear);

}  // namespace Orbek::Managers::Menu
