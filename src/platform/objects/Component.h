#pragma once

#include <vector>

#include "platform/objects/Object.h"

namespace platform {

class Behaviour;
class SceneObject;
class Transform;

// Anything attached to a scene object. The object owns its components.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    SceneObject* Owner() const { return owner_; }

    // Shortcuts to the owner's lookups.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    bool IsBeingDestroyed() const { return destroying_; }

    // The behaviour this component is, or null; cheaper than a dynamic_cast on the hot paths.
    Behaviour* AsBehaviour();

    // A component goes by its object's name: "name (TypeName)".
    std::string ToString() const override;

protected:
    Component() = default;

private:
    friend class Behaviour;
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_ = nullptr;
    bool isBehaviour_ = false;
    bool destroying_ = false;
    bool destroyCallbackSent_ = false;  // OnDestroy runs once, whichever destruction gets there first
};

}  // namespace platform
