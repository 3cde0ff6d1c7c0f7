/*
 * Clamps an image's fill amount and registers the image's fields and enums for reflection.
 */
#include "platform/ui/UiImage.h"

#include <cmath>

#include "platform/reflection/TypeBuilder.h"

namespace platform {

// Non-finite input is handled apart: positive infinity fills the image, while NaN and negative
// infinity empty it. Writing the field directly skips this clamp, but UiDrawList applies its own
// when it reads the value.
void UiImage::SetFillAmount(float value) {
    fillAmount = std::isfinite(value) ? std::fmin(std::fmax(value, 0.0f), 1.0f) : (value > 0.0f ? 1.0f : 0.0f);
}

STRONDEL_REGISTER_ENUM(UiImage::Type, "UiImageType")
    .Value("Simple", UiImage::Type::Simple)
    .Value("Filled", UiImage::Type::Filled);

STRONDEL_REGISTER_ENUM(UiImage::FillMethod, "UiFillMethod")
    .Value("Horizontal", UiImage::FillMethod::Horizontal)
    .Value("Vertical", UiImage::FillMethod::Vertical)
    .Value("Radial360", UiImage::FillMethod::Radial360);

STRONDEL_REGISTER(UiImage, "UiImage", TypeKind::Component)
    .Field("sprite", &UiImage::sprite)
    .Field("color", &UiImage::color)
    .Field("type", &UiImage::type)
    .Field("fillMethod", &UiImage::fillMethod)
    .Field("fillOrigin", &UiImage::fillOrigin)
    .Field("fillClockwise", &UiImage::fillClockwise)
    .Field("fillAmount", &UiImage::fillAmount)
    .Field("raycastTarget", &UiImage::raycastTarget)
    .Method("SetFillAmount", &UiImage::SetFillAmount);

}  // namespace platform
