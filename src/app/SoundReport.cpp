/*
 * Counts XP pickup events from the event bus and reports the total as JSON, beside the play counts
 * of the null audio backend when that is in use.
 */
#include "app/SoundReport.h"

#include <nlohmann/json.hpp>

#include "framework/events/EventManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"

namespace app {

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::Listener;

SoundReport::~SoundReport() {
    MainManager* main = main_.Get();
    if (main && main->EventManager()) {
        main->EventManager()->Unregister(EventTypes::OnXPPickUp, Listener::Of<&SoundReport::OnPickUp>(this));
    }
}

// Can be called repeatedly: it does nothing until the main manager and its event manager exist,
// then registers once. Setting main_ last marks that as done and tells the destructor where to
// unregister.
void SoundReport::Update() {
    if (main_) return;
    MainManager* main = MainManager::Existing();
    if (!main || !main->EventManager()) return;
    main->EventManager()->Register(EventTypes::OnXPPickUp, Listener::Of<&SoundReport::OnPickUp>(this));
    main_ = main;
}

void SoundReport::OnPickUp(Orbek::Managers::Events::EventArgs*) { ++pickups_; }

std::string SoundReport::Json() const {
    nlohmann::ordered_json report;
    report["backend"] = platform::Audio::Backend().name();
    // Made an object up front so that without the null backend it prints as {} and not as null.
    nlohmann::ordered_json plays = nlohmann::ordered_json::object();
    if (const platform::NullAudioBackend* null = platform::Audio::Null()) {
        for (const char* sound : {"Collect", "Put", "Throw"}) plays[sound] = null->CountOf(sound);
    }
    report["plays"] = plays;
    report["xpPickups"] = pickups_;
    return report.dump();
}

}  // namespace app
