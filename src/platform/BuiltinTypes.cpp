/*
 * Registers the platform's basic classes with the reflection system, each under a fixed name and
 * kind.
 */
#include "platform/BuiltinTypes.h"

#include "platform/AudioClip.h"
#include "platform/Behaviour.h"
#include "platform/Component.h"
#include "platform/DataAsset.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Template.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"

namespace platform {

void BuiltinTypes::Register() {
    // SetActive here and SetEnabled below are the methods bound by name; the other types get no
    // members. Changing one of these strings breaks whatever refers to the type or method by it.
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
