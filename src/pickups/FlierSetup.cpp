/*
 * Fills in a FlyCollect and starts its detector.
 */
#include "pickups/FlierSetup.h"

#include "pickups/FlyCollect.h"
#include "platform/base/Log.h"
#include "play/GameParameters.h"

void FlierSetup::Start(FlyCollect* flyCollect, float v) {
    if (!flyCollect) {
        platform::Log::Error("Flier: no FlyCollect to fly with");
        return;
    }
    GameParameters* params = GameParameters::TryInstance();
    flyCollect->CollectDistance = v;
    // Set before StartDetector so the detector starts with its collector in place; without game
    // parameters the collector is empty.
    flyCollect->Collector = params ? params->PlayerInstance : platform::Handle<platform::SceneObject>();
    flyCollect->StartDetector();
}
