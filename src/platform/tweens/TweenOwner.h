#pragma once

#include "platform/objects/Object.h"
#include "platform/objects/ObjectId.h"

namespace platform {

// The object a tween or delayed call belongs to (a behaviour, a scene object, a data asset).
// Once it is destroyed the tween is dropped silently: no update, no completion. Converts from
// the object itself or from its id.
class TweenOwner {
public:
    TweenOwner(const Object& object) : id_(object.Id()) {}
    TweenOwner(ObjectId id) : id_(id) {}
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

}  // namespace platform
