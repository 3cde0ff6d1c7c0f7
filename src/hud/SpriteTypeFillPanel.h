#pragma once

#include "hud/FillDirection.h"
#include "hud/FillPanel.h"

namespace Orbek::Strondel {

// The bar as a picture whose width (or height) grows from minWidth at 0 to maxWidth at maxValue;
// values outside [0, maxValue] show the nearest end. With useNativeSize, maxWidth is the
// picture's own size in pixels. A maxWidth below minWidth is read as the two swapped, so the
// clamp always has ordered bounds.
class SpriteTypeFillPanel : public FillPanel {
public:
    FillDirection fillDirection = FillDirection::Horizontal;
    float testFillAmount = 0.0f;
    float maxWidth = 0.0f;
    float minWidth = 0.0f;
    bool useNativeSize = false;
    float multiplier = 0.0f;

    void OnStart() override { CalculateValues(); }
    void CalculateValues();
    void SetFill(float fillAmount) override;
    // Tries testFillAmount (an editor aid).
    void SetFill();
    // The size SetFill gives for a value.
    float SizeFor(float fillAmount);
};

}  // namespace Orbek::Strondel
