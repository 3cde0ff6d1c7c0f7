/*
 * Turns the train's arrival into a level win, provided LevelOutcome grants the claim; the finish
 * event goes out before the success event.
 */
#include "train/FinishChecker.h"

#include "framework/events/EventRunner.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/LevelOutcome.h"

using Orbek::Managers::Events::EventRunner;

void FinishChecker::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Train") || reached) return;
    // Set before the claim, so a refused claim is not tried again.
    reached = true;
    if (!LevelOutcome::Claim(*this)) return;
    EventRunner::FinishTriggered();
    EventRunner::LevelSuccess();
}

STRONDEL_REGISTER(FinishChecker, "FinishChecker", platform::TypeKind::Component);
