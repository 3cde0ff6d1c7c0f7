/*
 * Turns a finished pickup flight into a health change. Setup hands the flight to the set-up shared
 * by the fliers, and GainHealt later raises OnHealtChange with the percentage Healt reads at that
 * moment.
 */
#include "pickups/HealthFlier.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "pickups/FlierSetup.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"

float HealthFlier::Healt() const {
    GameParameters* params = GameParameters::TryInstance();
    const Orbek::Strondel::ChapterWaveFormation* chapter = params ? params->CurrentChapter() : nullptr;
    return chapter ? chapter->HealthPercent : 0.0f;
}

void HealthFlier::Setup(float v) { FlierSetup::Start(flyCollect.Get(), v); }

void HealthFlier::GainHealt() {
    // Built on the first grant and refilled on later ones, so a chapter change between grants is
    // picked up.
    if (!args) args = std::make_unique<HealthArg>();
    args->Set(Healt(), HealtChangeType::Percentage);
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    if (main && main->eventManager) main->eventManager->InvokeEvent(EventTypes::OnHealtChange, args.get());
}

STRONDEL_REGISTER(HealthFlier, "HealthFlier", platform::TypeKind::Component)
    .Base<Flier>()
    .Field("flyCollect", &HealthFlier::flyCollect)
    .Method("GainHealt", &HealthFlier::GainHealt);
