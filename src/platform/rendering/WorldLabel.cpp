/*
 * Joins the shared label list on enable and leaves it on disable and destroy, and registers the
 * label's fields and two of its setters for content.
 */
#include "platform/rendering/WorldLabel.h"

#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/rendering/internal/WorldLabels.h"

namespace platform {

glm::vec3 WorldLabel::AnchorPosition() const { return transform().position() + offset; }

void WorldLabel::OnEnable() { WorldLabels::Live().Add(*this); }

void WorldLabel::OnDisable() { WorldLabels::Live().Remove(*this); }

void WorldLabel::OnDestroy() { WorldLabels::Live().Remove(*this); }

// The colour is bound to the member, not to SetColor, so setting it here does not end a running
// fade.
STRONDEL_REGISTER(WorldLabel, "WorldLabel", TypeKind::Component)
    .Field("text", &WorldLabel::text)
    .Field("color", &WorldLabel::color)
    .Field("size", &WorldLabel::size)
    .Field("offset", &WorldLabel::offset)
    .Field("bar", &WorldLabel::bar)
    .Method("SetText", &WorldLabel::SetText)
    .Method("SetBar", &WorldLabel::SetBar);

}  // namespace platform
