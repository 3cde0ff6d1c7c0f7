/*
 * Links one bus event to a shake of the main camera. OnStart registers Shake for ListenEvent, each
 * raise of that event then runs Shake, and OnDestroy takes the listener off again. registered_
 * records whether the first step succeeded, so the last one undoes only what was done.
 */
#include "cameras/CameraShakeCue.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/Listener.h"
#include "platform/base/Log.h"
#include "platform/cameras/Camera.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "services/SettingsManager.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::Listener;

void CameraShakeCue::OnStart() {
    MainManager* main = MainManager::Existing();
    Orbek::Managers::Events::EventManager* bus = main ? main->EventManager() : nullptr;
    if (!bus) {
        platform::Log::Error("CameraShakeCue " + gameObject().GetName() + ": no event bus; nothing shakes");
        return;
    }
    bus->Register(ListenEvent, Listener::Of<&CameraShakeCue::Shake>(this));
    registered_ = true;
}

// Unregisters with the same event and method as OnStart, so ListenEvent must not change in
// between. The bus is looked up again because it may be gone by now.
void CameraShakeCue::OnDestroy() {
    if (!registered_) return;
    MainManager* main = MainManager::Existing();
    if (Orbek::Managers::Events::EventManager* bus = main ? main->EventManager() : nullptr) {
        bus->Unregister(ListenEvent, Listener::Of<&CameraShakeCue::Shake>(this));
    }
    registered_ = false;
}

void CameraShakeCue::Shake(Orbek::Managers::Events::EventArgs*) {
    // Read at each event, so a changed setting counts from the next one.
    if (!Orbek::Managers::SettingsManager::CurrentOrDefaults().screenShake) return;
    platform::Camera* camera = platform::Camera::Main();
    // Without a main camera, or a brain on it, the event passes without effect.
    if (platform::CameraBrain* brain = camera ? camera->GetComponent<platform::CameraBrain>() : nullptr) {
        brain->Shake(amplitude, duration);
    }
}

STRONDEL_REGISTER(CameraShakeCue, "CameraShakeCue", platform::TypeKind::Component)
    .Field("ListenEvent", &CameraShakeCue::ListenEvent)
    .Field("amplitude", &CameraShakeCue::amplitude)
    .Field("duration", &CameraShakeCue::duration);
