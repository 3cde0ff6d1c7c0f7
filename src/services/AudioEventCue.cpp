/*
 * Ties one event on the bus to one sound. OnStart registers Play as the listener, Play passes the
 * sound to the audio manager, and OnDestroy undoes a registration that succeeded.
 */
#include "services/AudioEventCue.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/base/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "services/AudioManager.h"

namespace Orbek::Managers {

void AudioEventCue::OnStart() {
    MainManager* main = MainManager::Existing();
    Events::EventManager* bus = main ? main->EventManager() : nullptr;
    if (!bus) {
        platform::Log::Error("AudioEventCue " + gameObject().GetName() + ": no event bus; the sound is not cued");
        return;
    }
    bus->Register(ListenEvent, Events::Listener::Of<&AudioEventCue::Play>(this));
    // Stays false when there was no bus, so OnDestroy then has nothing to undo.
    registered_ = true;
}

void AudioEventCue::OnDestroy() {
    if (!registered_) return;
    MainManager* main = MainManager::Existing();
    if (Events::EventManager* bus = main ? main->EventManager() : nullptr) {
        // Event and listener are given as in OnStart, so ListenEvent must not change while the cue
        // is registered.
        bus->Unregister(ListenEvent, Events::Listener::Of<&AudioEventCue::Play>(this));
    }
    registered_ = false;
}

void AudioEventCue::Play(Events::EventArgs*) {
    MainManager* main = MainManager::Existing();
    // Without a main manager or an audio manager the event passes silently.
    if (AudioManager* audio = main ? main->AudioManager() : nullptr) audio->PlayAudio(sound);
}

STRONDEL_REGISTER(AudioEventCue, "AudioEventCue", platform::TypeKind::Component)
    .Field("ListenEvent", &AudioEventCue::ListenEvent)
    .Field("sound", &AudioEventCue::sound);

}  // namespace Orbek::Managers
