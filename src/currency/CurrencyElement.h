#pragma once

#include <cstdint>

#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Managers::Currencies {

// A coin lying in the world. The first collider to touch it collects it: a copy of the currency
// icon flies from the coin's place on the screen into its HUD counter over 1.5 s, and the amount
// is credited (counting up) 1.4 s after the touch, once, when the icon has nearly arrived.
class CurrencyElement : public platform::Behaviour {
public:
    std::int32_t elementId = 0;
    std::int32_t increasingAmount = 1;
    bool collected = false;
    // What shows the coin; hidden at the touch. Its own object when not authored.
    platform::Handle<platform::SceneObject> meshRenderer;

    void Initialize(std::int32_t eId) { elementId = eId; }
    std::int32_t ElementId() const { return elementId; }

    void OnTriggerEnter(platform::Collider&) override { Fly(); }
    void Fly();

    static constexpr float kFlightTime = 1.5f;
    static constexpr float kCreditDelay = 1.4f;

private:
    void LaunchIcon();
    platform::Routine PostFly();
};

}  // namespace Orbek::Managers::Currencies
