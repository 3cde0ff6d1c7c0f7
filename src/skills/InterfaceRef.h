#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

// A weak reference to the component of an object that implements interface I (ILife, IPushable):
// the interface pointer is handed out only while the component is alive, so a destroyed one reads
// as none instead of dangling.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;

    // The first component of `object` that implements I, or none.
    static InterfaceRef Find(const platform::SceneObject& object) {
        InterfaceRef ref;
        for (const auto& component : object.components()) {
            if (auto* typed = dynamic_cast<I*>(component.get())) {
                ref.owner_ = platform::Handle<platform::Component>(component.get());
                ref.interface_ = typed;
                break;
            }
        }
        return ref;
    }

    I* Get() const { return owner_ ? interface_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    platform::Handle<platform::Component> owner_;
    I* interface_ = nullptr;
};
