/*
 * Enters the engine's own object, component and asset types in the type registry under the names
 * content uses, and attaches the two methods that can be called on them by name. It keeps no
 * state: the registry's own flag makes it run once, ahead of the first lookup's answer.
 */
#include "platform/reflection/internal/BuiltinTypes.h"

#include "platform/content/AudioClip.h"
#include "platform/content/DataAsset.h"
#include "platform/content/Sprite.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/Template.h"

namespace platform {

void BuiltinTypes::Register() {
    RegisterType<SceneObject>("SceneObject", TypeKind::Object).Method("SetActive", &SceneObject::SetActive);
    RegisterType<Component>("Component", TypeKind::Component);
    RegisterType<Behaviour>("Behaviour", TypeKind::Component).Method("SetEnabled", &Behaviour::SetEnabled);
    RegisterType<Transform>("Transform", TypeKind::Component);
    RegisterType<DataAsset>("DataAsset", TypeKind::DataAsset);
    RegisterType<Template>("Template", TypeKind::Object);
    RegisterType<Sprite>("Sprite", TypeKind::Object);
    RegisterType<AudioClip>("AudioClip", TypeKind::Object);
}

}  // namespace platform
