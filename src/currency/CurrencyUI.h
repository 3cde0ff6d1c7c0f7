#pragma once

#include <cstdint>
#include <string>

#include "platform/content/Sprite.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/presentation/Animator.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace Orbek::Managers::Menu {

// One currency counter on the HUD: the icon, the amount followed by the sign, and an animator that
// plays "Earn" or "Spend" when the amount changes. The amount can jump or count up over about
// half a second, moving fast at first and slowing down.
class CurrencyUI : public platform::Behaviour {
public:
    platform::Handle<platform::UiText> currencyAmountText;
    platform::Handle<platform::UiImage> currencyImage;
    platform::Handle<platform::Animator> currencyAnimator;
    std::string currencySign;
    std::int32_t currencyAmount = 0;

    void Initialize(platform::Handle<platform::Sprite> currencyIcon, std::string sign, std::int32_t amount);
    void SetCurrency(std::int32_t nextAmount);
    // Stops a count in progress where it stands and counts from there to `nextAmount`.
    void SetCurrencyIncremental(std::int32_t nextAmount);

    bool IsCounting() const { return IsRoutineRunning(incrementRoutine); }

private:
    platform::Routine MoneyChangeRoutine(std::int32_t nextAmount);
    void Show(std::int32_t amount);
    void PlayState(const char* state);

    platform::RoutineId incrementRoutine{};
};

}  // namespace Orbek::Managers::Menu
