#pragma once

#include <cstdint>

#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/rendering/MeshRenderer.h"

namespace Orbek::Managers::Currencies {

// A coin lying in the world. The first collider to touch it collects it: a copy of the currency
// icon flies from the coin's place on the screen into its HUD counter over 1.5 s, and the amount
// is credited (counting up) 1.4 s after the touch, once, when the icon has nearly arrived.
class CurrencyElement : public platform::Behaviour {
public:
    std::int32_t elementId = 0;
    std::int32_t increasingAmount = 1;
    bool collected = false;
    // The coin's own renderer, found on its object when the behaviour wakes (unless authored);
    // switched off at the touch, while the coin's object stays active for the crediting routine.
    platform::Handle<platform::MeshRenderer> meshRenderer;

    void OnAwake() override;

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
