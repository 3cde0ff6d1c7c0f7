/*
 * Hides a text while a listed panel that can be seen overlaps it on screen, and brings it back
 * once none does. Each late update compares the rectangles afresh. Only the text is switched off,
 * not its object, so the check goes on while the hint is hidden.
 */
#include "hud/CoveredHint.h"

#include <algorithm>

#include "platform/reflection/TypeBuilder.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace Orbek::Strondel {

namespace {

// Both axes must overlap by more than an edge: spans 0 to 10 and 10 to 20 give 10 > 10, which is
// false.
bool Overlap(const platform::ScreenRect& a, const platform::ScreenRect& b) {
    return std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
           std::min(a.max.y, b.max.y) > std::max(a.min.y, b.min.y);
}

}  // namespace

bool CoveredHint::Covered() const {
    const platform::UiRect* own = gameObject().GetComponent<platform::UiRect>();
    // With no rectangle of its own the hint counts as uncovered, so its text stays shown.
    if (!own) return false;
    const platform::ScreenRect mine = own->screenRect();
    for (const auto& handle : coveredBy) {
        const platform::SceneObject* panel = handle.Get();
        if (!panel || !panel->activeInHierarchy()) continue;
        // A panel faded to 0.01 or below covers nothing. The negated test also skips a NaN alpha.
        if (!(platform::UiGroup::CombinedAt(*panel).alpha > 0.01f)) continue;
        const platform::UiRect* rect = panel->GetComponent<platform::UiRect>();
        if (rect && Overlap(mine, rect->screenRect())) return true;
    }
    return false;
}

void CoveredHint::OnLateUpdate() {
    platform::UiText* text = gameObject().GetComponent<platform::UiText>();
    if (!text) return;
    const bool shown = !Covered();
    // The flag is written only when it changes, not on every frame.
    if (text->enabled() != shown) text->SetEnabled(shown);
}

STRONDEL_REGISTER(CoveredHint, "CoveredHint", platform::TypeKind::Component)
    .Field("coveredBy", &CoveredHint::coveredBy);

}  // namespace Orbek::Strondel
