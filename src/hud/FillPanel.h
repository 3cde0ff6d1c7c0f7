#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiImage.h"

namespace Orbek::Strondel {

// Base of the bar widgets: a picture that grows with a value up to maxValue. The base shows nothing.
class FillPanel : public platform::Behaviour {
public:
    platform::Handle<platform::UiImage> fillImage;
    float maxValue = 1.0f;

    virtual void SetFill(float fillAmount);

protected:
    // maxValue when it can divide; otherwise logs once and gives 0 (the bar then shows empty).
    bool UsableMax();

private:
    bool warnedMax_ = false;
};

}  // namespace Orbek::Strondel
