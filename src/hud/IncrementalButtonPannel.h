#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

class BuyablePassive;

// One buyable passive skill with its level: shown with its icon and "Level  <n>" (the level a press
// leads to), or "MAX" and the name in capitals at its top level. The buy button raises the level
// and stores it; it neither tests nor spends currency and has no upper bound.
class IncrementalButtonPannel : public platform::Behaviour {
public:
    platform::Handle<platform::UiButton> BuyButton;
    platform::Handle<platform::UiImage> IconImg;
    platform::Handle<BuyablePassive> buyable;
    platform::Handle<platform::UiText> Cost;
    platform::Handle<platform::UiText> Name;
    platform::Handle<platform::UiText> Level;

    void refreshPannel();
    void Upgrade();

    void OnEnable() override;
};
