/*
 * Turns the shown UI tree into a flat list of images and labels ready to draw. Build walks the
 * tree with UiTree::ForEach, converts each element's frame to pixels, and works out its colour
 * from the button state and the groups above it. Fill then narrows a partly filled image to the
 * part that shows.
 */
#include "platform/ui/UiDrawList.h"

#include <cmath>

#include "platform/ui/internal/UiTree.h"

namespace platform {
namespace {

// NaN fails the comparison and becomes 0; positive infinity becomes 1 and negative infinity 0.
float Clamp01(float v) { return std::isfinite(v) ? std::fmin(std::fmax(v, 0.0f), 1.0f) : (v > 0.0f ? 1.0f : 0.0f); }

bool Finite(const ScreenRect& r) {
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
}

// Where a radial fill starts, by fill origin: bottom, right, top, left.
float RadialStart(int origin) {
    switch (origin) {
        case 1:
            return 0.0f;
        case 2:
            return 90.0f;
        case 3:
            return 180.0f;
        // Origin 0 and any number outside 1 to 3 start at the bottom.
        default:
            return 270.0f;
    }
}

// The rectangle and the texture coordinates are cut by the same fraction, so the sprite is cropped
// rather than squeezed. The full-size values set first stay in place for whatever the chosen
// method does not change.
void Fill(UiDrawItem& item, const UiImage& image) {
    item.fillRect = item.rect;
    item.uv = {0.0f, 0.0f, 1.0f, 1.0f};
    item.fillAmount = image.type == UiImage::Type::Filled ? Clamp01(image.fillAmount) : 1.0f;
    if (image.type != UiImage::Type::Filled) return;
    const float f = item.fillAmount;
    // Only 1 selects the right or top edge; every other origin fills from the left or bottom.
    const bool fromEnd = image.fillOrigin == 1;
    switch (image.fillMethod) {
        case UiImage::FillMethod::Horizontal: {
            const float w = item.rect.width() * f;
            if (fromEnd) {
                // With x from 100 to 300 and a fill of 0.25, w is 50: the rectangle starts at 250
                // and u at 0.75.
                item.fillRect.min.x = item.rect.max.x - w;
                item.uv.x = 1.0f - f;
            } else {
                item.fillRect.max.x = item.rect.min.x + w;
                item.uv.z = f;
            }
            break;
        }
        case UiImage::FillMethod::Vertical: {
            const float h = item.rect.height() * f;
            if (fromEnd) {
                item.fillRect.min.y = item.rect.max.y - h;
                item.uv.y = 1.0f - f;
            } else {
                item.fillRect.max.y = item.rect.min.y + h;
                item.uv.w = f;
            }
            break;
        }
        case UiImage::FillMethod::Radial360:
            item.radialStartDegrees = RadialStart(image.fillOrigin);
            // Angles grow counter-clockwise, so clockwise is negative: a clockwise quarter from
            // the bottom starts at 270 and sweeps -90, ending at the left (180).
            item.radialSweepDegrees = 360.0f * f * (image.fillClockwise ? -1.0f : 1.0f);
            break;
    }
}

}  // namespace

void UiDrawList::Build() {
    const glm::vec2 screen = UiLayout::ScreenSize();
    Build(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

void UiDrawList::Build(int screenWidth, int screenHeight) {
    items_.clear();
    const glm::vec2 screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    UiTree::ForEach(screen, [this](const UiVisit& v) {
        if (!(v.image && v.image->enabled()) && !(v.text && v.text->enabled())) return;
        const ScreenRect rect = UiLayout::Pixels(v.frame);
        if (!Finite(rect)) return;
        // Only a button on this same object dims the element, and a disabled button does not.
        const bool dimmed = v.button && v.button->enabled() && !(v.button->interactable && v.groups.interactable);
        auto colorOf = [&](const glm::vec4& authored) {
            glm::vec4 c = dimmed ? authored * v.button->disabledTint : authored;
            // The clamp comes before the group opacity, so an authored alpha above 1 cannot offset
            // a faded group. Alpha 1 with a tint of 0.5 inside groups at 0.5 gives 0.25.
            c.w = Clamp01(c.w) * v.groups.alpha;
            return c;
        };
        if (v.image && v.image->enabled()) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Image;
            item.element = v.image->Id();
            item.rect = rect;
            item.color = colorOf(v.image->color);
            item.sprite = v.image->sprite;
            item.imageType = v.image->type;
            item.fillMethod = v.image->fillMethod;
            Fill(item, *v.image);
            if (item.color.w > 0.0f) items_.push_back(item);
        }
        if (v.text && v.text->enabled()) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Text;
            item.element = v.text->Id();
            item.rect = rect;
            item.color = colorOf(v.text->color);
            item.text = v.text->text;
            // A negative scale still yields a positive text size, matching the reordered corners
            // from UiLayout::Pixels: 36 units at scale -2 are 72 pixels.
            item.fontSize = std::isfinite(v.text->fontSize) ? v.text->fontSize * std::fabs(v.frame.scale.y) : 0.0f;
            item.alignment = v.text->alignment;
            if (item.color.w > 0.0f) items_.push_back(item);
        }
    });
}

}  // namespace platform
