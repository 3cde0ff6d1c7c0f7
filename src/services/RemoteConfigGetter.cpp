/*
 * Passes a refresh on to a list of variable assets, first from Initialize and then whenever the
 * bus raises LevelLoaded. Both paths end in GetVariablesFromRemote.
 */
#include "services/RemoteConfigGetter.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"

namespace {

// Gives nullptr when there is no main manager or it has no event manager, so callers must check.
Orbek::Managers::Events::EventManager* Bus() {
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Instance();
    return main ? main->EventManager() : nullptr;
}

}  // namespace

void RemoteConfigGetter::Initialize() {
    if (!registered_) {
        if (auto* bus = Bus()) {
            bus->Register(EventTypes::LevelLoaded,
                          Orbek::Managers::Events::Listener::Of<&RemoteConfigGetter::OnLevelLoaded>(this));
            // Set only after a successful registration: a call made without a bus can be repeated
            // later, while a repeat after success refreshes the variables without adding a second
            // listener.
            registered_ = true;
        } else {
            platform::Log::Error("RemoteConfigGetter.Initialize: no event bus; variables refresh only now");
        }
    }
    GetVariablesFromRemote();
}

void RemoteConfigGetter::GetVariablesFromRemote() {
    for (const auto& variable : variables) {
        if (ScriptableVariable* v = variable.Get()) v->GetFromRemote();
    }
}

void RemoteConfigGetter::OnLevelLoaded(Orbek::Managers::Events::EventArgs*) { GetVariablesFromRemote(); }

STRONDEL_REGISTER(RemoteConfigGetter, "RemoteConfigGetter", platform::TypeKind::Component)
    .Field("variables", &RemoteConfigGetter::variables)
    .Method("Initialize", &RemoteConfigGetter::Initialize)
    .Method("GetVariablesFromRemote", &RemoteConfigGetter::GetVariablesFromRemote);
