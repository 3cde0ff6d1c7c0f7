#pragma once

#include <string>
#include <type_traits>

#include "platform/base/PlatformError.h"
#include "platform/objects/Object.h"
#include "platform/objects/ObjectRegistry.h"

namespace platform {

// Weak, generation-checked reference to an engine object. Once the target is destroyed the handle
// reads as none (false in a test, Get() returns nullptr) and dereferencing it throws
// MissingReferenceError instead of touching freed memory.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    Handle(T& object) : id_(static_cast<const Object&>(object).Id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) : id_(other.Id()) {}

    T* Get() const { return ObjectRegistry::ResolveAs<T>(id_); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    T& operator*() const { return Deref(); }
    T* operator->() const { return &Deref(); }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    // Checked down-cast: a handle of the derived type when the target is one, else none.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
    friend bool operator!=(const Handle& a, const Handle& b) { return !(a == b); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return !a; }
    friend bool operator!=(const Handle& a, std::nullptr_t) { return static_cast<bool>(a); }

private:
    T& Deref() const {
        T* object = Get();
        if (!object) {
            throw MissingReferenceError(id_.IsNone()
                                            ? "The reference of type " + Object::TypeNameOf<T>() + " is not set"
                                            : "The object of type " + Object::TypeNameOf<T>() +
                                                  " has been destroyed but you are still trying to access it");
        }
        return *object;
    }

    ObjectId id_;
};

}  // namespace platform
