#pragma once

#include <type_traits>

#include "platform/objects/CallbackScope.h"
#include "platform/objects/Object.h"
#include "platform/objects/ObjectId.h"
#include "platform/objects/ObjectRegistry.h"

namespace Orbek::Managers::Events {

class EventArgs;

namespace detail {

template <class M>
struct ListenerMethod;
template <class C>
struct ListenerMethod<void (C::*)(EventArgs*)> {
    using Class = C;
};
template <class C>
struct ListenerMethod<void (C::*)(EventArgs*) const> {
    using Class = const C;
};
template <class C>
struct ListenerMethod<void (C::*)(EventArgs*) noexcept> {
    using Class = C;
};
template <class C>
struct ListenerMethod<void (C::*)(EventArgs*) const noexcept> {
    using Class = const C;
};

}  // namespace detail

// One object and one of its methods, taking the event's record (null when the event carries
// none). Built without allocating: the object pointer, a thunk that stands for the method, and,
// for engine objects, a weak id so a destroyed object is never called.
//
//     Listener::Of<&Enemy::OnLevelStart>(this)
//
// Two listeners are equal when they are bound to the same object and the same method, so one
// built anew unregisters the one registered earlier.
class Listener {
public:
    using Thunk = void (*)(void* object, EventArgs* args);

    Listener() = default;

    template <auto Method, class T>
    static Listener Of(T* object) {
        using Class = typename detail::ListenerMethod<decltype(Method)>::Class;
        static_assert(std::is_base_of_v<std::remove_const_t<Class>, std::remove_const_t<T>>,
                      "the method must belong to the object's class");
        Listener listener;
        if (!object) return listener;  // an empty listener; the bus refuses it
        // Stored as the method's own class, so the same object reached through another static type
        // still compares equal.
        Class* self = object;
        listener.object_ = const_cast<void*>(static_cast<const void*>(self));
        listener.thunk_ = &CallMethod<Class, Method>;
        if constexpr (std::is_base_of_v<platform::Object, std::remove_const_t<T>>) {
            listener.owner_ = static_cast<const platform::Object*>(object)->Id();
        }
        return listener;
    }

    // A plain object that lives inside an engine object (a record in a data asset's list): it is
    // alive exactly as long as `owner`, so the bus never calls it once the owner is destroyed.
    template <auto Method, class T>
    static Listener Of(T* object, const platform::Object* owner) {
        Listener listener = Of<Method>(object);
        if (!listener.IsEmpty() && owner) listener.owner_ = owner->Id();
        return listener;
    }

    // A free function, for listeners that belong to no object.
    template <void (*Function)(EventArgs*)>
    static Listener Of() {
        Listener listener;
        listener.thunk_ = &CallFunction<Function>;
        return listener;
    }

    // The listener's own object stays in memory while it handles the event, as in any of its
    // callbacks.
    void operator()(EventArgs* args) const {
        const platform::CallbackScope scope(owner_.IsNone() ? nullptr : platform::ObjectRegistry::Resolve(owner_));
        thunk_(object_, args);
    }

    bool IsEmpty() const { return thunk_ == nullptr; }
    // False once the engine object it is bound to has been destroyed; plain objects and free
    // functions are always alive (their owners unregister them).
    bool IsAlive() const {
        return thunk_ != nullptr && (owner_.IsNone() || platform::ObjectRegistry::Resolve(owner_) != nullptr);
    }
    const void* Target() const { return object_; }

    // The id takes part so an object created where a destroyed one lived is not its double.
    friend bool operator==(const Listener& a, const Listener& b) {
        return a.object_ == b.object_ && a.thunk_ == b.thunk_ && a.owner_ == b.owner_;
    }
    friend bool operator!=(const Listener& a, const Listener& b) { return !(a == b); }

private:
    template <class Class, auto Method>
    static void CallMethod(void* object, EventArgs* args) {
        (static_cast<Class*>(object)->*Method)(args);
    }
    template <void (*Function)(EventArgs*)>
    static void CallFunction(void*, EventArgs* args) {
        Function(args);
    }

    void* object_ = nullptr;
    Thunk thunk_ = nullptr;
    platform::ObjectId owner_{};
};

}  // namespace Orbek::Managers::Events
