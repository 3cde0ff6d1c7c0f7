/*
 * Places the mount's template under its own transform on awake, keeping the authored local pose,
 * and registers the type so content can set its prefab field.
 */
#include "platform/scenes/TemplateMount.h"

#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {

void TemplateMount::OnAwake() {
    const Template* t = prefab.Get();
    if (!t) {
        Log::Warning("TemplateMount on " + gameObject().GetName() + ": no template to place");
        return;
    }
    instance = t->Instantiate(transform(), false);
}

STRONDEL_REGISTER(TemplateMount, "TemplateMount", TypeKind::Component).Field("prefab", &TemplateMount::prefab);

}  // namespace platform
