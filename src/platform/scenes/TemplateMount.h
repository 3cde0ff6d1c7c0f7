#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/Template.h"

namespace platform {

// Places one copy of a template under its own object when that object is first active: a scene
// names a shared piece (a turret, a prop) in a few lines instead of carrying its whole tree. The
// copy's authored pose is local to the mount, it lives in the mount's scene and goes with it, and
// inside a scene load it is created, enabled and started with the scene's own objects. References
// reach into the copy from its own template only.
class TemplateMount final : public Behaviour {
public:
    Handle<Template> prefab;

    // The copy, once made; none before, or when there was no template.
    Handle<SceneObject> instance;

    void OnAwake() override;
};

}  // namespace platform
