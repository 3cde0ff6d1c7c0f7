/*
 * Reacts only to colliders tagged "Train" and sets the speed outright, whatever it was; the
 * checkpoint disables itself even when that object carries no TrainMove.
 */
#include "train/TrainSpeedCheckpoint.h"

#include "platform/objects/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeBuilder.h"
#include "train/TrainMove.h"

void TrainSpeedCheckpoint::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Train")) return;
    if (TrainMove* train = other.gameObject().GetComponent<TrainMove>()) train->speed = kSlowSpeed;
    SetEnabled(false);
}

STRONDEL_REGISTER(TrainSpeedCheckpoint, "TrainSpeedCheckpoint", platform::TypeKind::Component);
