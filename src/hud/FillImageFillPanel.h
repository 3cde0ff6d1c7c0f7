#pragma once

#include "hud/FillPanel.h"

namespace Orbek::Strondel {

// The bar as a filled image: fill amount = value ÷ maxValue.
class FillImageFillPanel : public FillPanel {
public:
    int fillMethod = 0;  // authored, not read

    void SetFill(float fillAmount) override;
};

}  // namespace Orbek::Strondel
