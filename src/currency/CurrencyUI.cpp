/*
 * Keeps one counter's text, icon and animator in step with an amount, at once or over several
 * frames. Both ways end in Show, which stores the number and writes it, so currencyAmount is the
 * last number shown, even halfway through a count. SetCurrency compares with it to choose the
 * animation, and the counting routine reads it back each frame.
 */
#include "currency/CurrencyUI.h"

#include <cmath>

#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Menu {

void CurrencyUI::Initialize(platform::Handle<platform::Sprite> currencyIcon, std::string sign, std::int32_t amount) {
    if (platform::UiImage* image = currencyImage.Get()) image->SetSprite(currencyIcon);
    currencySign = std::move(sign);
    SetCurrency(amount);
}

void CurrencyUI::PlayState(const char* state) {
    if (platform::Animator* animator = currencyAnimator.Get()) animator->Play(state);
}

void CurrencyUI::Show(std::int32_t amount) {
    currencyAmount = amount;
    if (platform::UiText* text = currencyAmountText.Get()) text->SetText(std::to_string(amount) + currencySign);
}

// The comparison must come before Show overwrites the old amount; an equal amount plays nothing.
void CurrencyUI::SetCurrency(std::int32_t nextAmount) {
    if (currencyAmount < nextAmount)
        PlayState("Earn");
    else if (currencyAmount > nextAmount)
        PlayState("Spend");
    Show(nextAmount);
}

void CurrencyUI::SetCurrencyIncremental(std::int32_t nextAmount) {
    StopRoutine(incrementRoutine);
    incrementRoutine = {};
    PlayState("Earn");
    incrementRoutine = StartRoutine(MoneyChangeRoutine(nextAmount));
}

platform::Routine CurrencyUI::MoneyChangeRoutine(std::int32_t nextAmount) {
    float t = 0.0f;
    while (t < 1.0f) {
        // Starting from the last shown value bends the curve: 0 to 100 in frames of 0.1 s shows 0,
        // 20, 52, 80, 96, and SetCurrency then writes 100.
        const double from = currencyAmount;
        Show(static_cast<std::int32_t>(std::trunc(from + (nextAmount - from) * t)));
        t += 2.0f * platform::Time::DeltaTime();
        co_await platform::NextFrame{};
    }
    PlayState("Empty");
    SetCurrency(nextAmount);
}

STRONDEL_REGISTER(CurrencyUI, "CurrencyUI", platform::TypeKind::Component)
    .Field("currencyAmountText", &CurrencyUI::currencyAmountText)
    .Field("currencyImage", &CurrencyUI::currencyImage)
    .Field("currencyAnimator", &CurrencyUI::currencyAnimator)
    .Field("currencySign", &CurrencyUI::currencySign)
    .Field("currencyAmount", &CurrencyUI::currencyAmount);

}  // namespace Orbek::Managers::Menu
