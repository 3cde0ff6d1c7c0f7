#pragma once

#include <memory>
#include <string>

#include "currency/CurrencyManager.h"
#include "framework/MonoSingleton.h"
#include "framework/events/EventManager.h"
#include "platform/Handle.h"

namespace Orbek::Managers {

// The one object that lives for the whole run: holds every manager and the event bus.
// (Grows with the managers; the bus is what exists so far.)
class MainManager : public Orbek::Utility::MonoSingleton<MainManager> {
public:
    std::unique_ptr<Events::EventManager> eventManager;
    // Weak: reads as none if the asset is ever unloaded.
    platform::Handle<CurrencyManager> currencyManager;

    Events::EventManager* EventManager() const { return eventManager.get(); }

    void Initialize();
};

}  // namespace Orbek::Managers
