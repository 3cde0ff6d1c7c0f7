/*
 * Turns C++ types, members and enumerations into type-erased entries that content finds by name.
 * Each macro defines a static builder whose initialiser registers the type, and the chained calls
 * add to the TypeInfo or EnumInfo that the registry returned. Field and Method wrap a member
 * pointer in a lambda taking void*, which must address a T when the lambda runs. ArgumentTraits
 * serves both halves of a one-argument call: the kind, range and filter that CheckArgument tests,
 * and the conversion made on invocation.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/base/PlatformError.h"
#include "platform/content/DataAsset.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"
#include "platform/reflection/EnumInfo.h"
#include "platform/reflection/FieldCodec.h"
#include "platform/reflection/MethodArgument.h"
#include "platform/reflection/TypeInfo.h"
#include "platform/reflection/TypeRegistry.h"

// Registers a type for content, from a static initialiser in the type's own .cpp:
//   STRONDEL_REGISTER(Orbek::Managers::Pool::PoolElement, "PoolElement", platform::TypeKind::Component)
//       .Field("autodisable", &PoolElement::autodisable)
//       .Field("cd", &PoolElement::cd)
//       .Method("Deactivator", &PoolElement::Deactivator);
// A type whose name has a comma (a template with two arguments) needs an alias first.
#define STRONDEL_REGISTER(Type, Name, Kind)                                                                   \
    [[maybe_unused]] static const ::platform::TypeBuilder<Type> STRONDEL_CONCAT(strondelType_, __COUNTER__) = \
        ::platform::RegisterType<Type>(Name, Kind)

//   STRONDEL_REGISTER_ENUM(Orbek::Managers::ControllerType, "ControllerType")
//       .Value("None", ControllerType::None)
//       .Value("Tap", ControllerType::Tap);
#define STRONDEL_REGISTER_ENUM(Type, Name)                                                                    \
    [[maybe_unused]] static const ::platform::EnumBuilder<Type> STRONDEL_CONCAT(strondelEnum_, __COUNTER__) = \
        ::platform::RegisterEnum<Type>(Name)

// The extra level lets __COUNTER__ expand before ## pastes it. Pasted directly, the variables of
// two registrations in one .cpp would share the name strondelType___COUNTER__ and clash.
#define STRONDEL_CONCAT_INNER(a, b) a##b
#define STRONDEL_CONCAT(a, b) STRONDEL_CONCAT_INNER(a, b)

namespace platform {

namespace detail {

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};

// The integer type that holds a parameter's values: itself, or an enumeration's underlying type.
template <class T, class Enable = void>
struct IntegerOf {
    using Type = T;
};
// A separate specialisation, because underlying_type may only be asked of an enumeration. An enum
// based on std::uint8_t gives that type here, and so the range 0 to 255 in Range.
template <class T>
struct IntegerOf<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Type = std::underlying_type_t<T>;
};

// The object type behind an object parameter: Handle<U>, U* or U (from U&).
template <class T>
struct ArgumentTarget {
    using Type = T;
};
template <class T>
struct ArgumentTarget<Handle<T>> {
    using Type = T;
};
// Plain strips only the outer const, so for `const U*` the inner one is dropped here and the
// target is U, the same as for Handle<U> and U&.
template <class T>
struct ArgumentTarget<T*> {
    using Type = std::remove_cv_t<T>;
};

// How a method parameter of type A is passed from a MethodArgument.
template <class A>
struct ArgumentTraits {
    using Plain = std::remove_cv_t<std::remove_reference_t<A>>;

    // bool is tested before the integers because is_integral is true for it as well. Whatever
    // matches no branch counts as an object, so a parameter such as `const char*` fails to compile
    // at the dynamic_cast to its target.
    static constexpr MethodArgument::Kind Kind() {
        if constexpr (std::is_same_v<Plain, bool>) {
            return MethodArgument::Kind::Bool;
        } else if constexpr (std::is_integral_v<Plain> || std::is_enum_v<Plain>) {
            return MethodArgument::Kind::Int;
        } else if constexpr (std::is_floating_point_v<Plain>) {
            return MethodArgument::Kind::Float;
        } else if constexpr (std::is_same_v<Plain, std::string> || std::is_same_v<Plain, std::string_view>) {
            return MethodArgument::Kind::String;
        } else {
            return MethodArgument::Kind::Object;
        }
    }

    using Target = typename ArgumentTarget<Plain>::Type;

    // Handle<U>, U* and U& all report U, so the way a method takes its object does not show in its
    // registered type.
    static std::type_index Type() {
        if constexpr (Kind() == MethodArgument::Kind::Object) {
            return typeid(Target);
        } else {
            return typeid(Plain);
        }
    }
    static std::string TypeName() { return Object::TypeNameOf<Target>(); }

    // The limits that CheckArgument applies: a std::int16_t parameter gets -32768 to 32767, and an
    // enumeration gets the limits of its underlying type, not of its named values. Other kinds
    // keep the default range, which CheckArgument does not consult for them.
    static MethodInfo::NumberRange Range() {
        MethodInfo::NumberRange range;
        if constexpr (std::is_floating_point_v<Plain>) {
            range.single = sizeof(Plain) <= sizeof(float);
        } else if constexpr (!std::is_same_v<Plain, bool> && (std::is_integral_v<Plain> || std::is_enum_v<Plain>)) {
            using Integer = typename IntegerOf<Plain>::Type;
            range.min = static_cast<std::int64_t>(std::numeric_limits<Integer>::min());
            // The maximum of an unsigned 64-bit type does not fit std::int64_t and would turn into
            // -1, leaving a range that refuses everything. A 32-bit unsigned type has 32 digits
            // and takes the other branch, with 4294967295 as its maximum.
            if constexpr (std::is_unsigned_v<Integer> && std::numeric_limits<Integer>::digits >= 64) {
                range.max = std::numeric_limits<std::int64_t>::max();  // what content numbers reach
            } else {
                range.max = static_cast<std::int64_t>(std::numeric_limits<Integer>::max());
            }
        }
        return range;
    }

    // Lets CheckArgument refuse an object of another class before the call. For the other kinds it
    // exists only so that AddUnary can pass its address whatever A is.
    static bool Filter(Object* object) {
        if constexpr (Kind() == MethodArgument::Kind::Object) {
            return dynamic_cast<Target*>(object) != nullptr;
        } else {
            (void)object;
            return true;
        }
    }

    // Holds the converted value for the duration of the call.
    struct Holder {
        explicit Holder(const MethodArgument& a) : argument(a) {}
        // A reference, not a copy: the string_view that Get may return points into this argument's
        // string, so the argument has to outlive the call.
        const MethodArgument& argument;
        decltype(auto) Get() const {
            if constexpr (std::is_same_v<Plain, bool>) {
                return argument.boolValue();
            } else if constexpr (std::is_integral_v<Plain> || std::is_enum_v<Plain>) {
                // The cast narrows without a test of its own; the range is tested in
                // CheckArgument. Without that step 300 would reach a std::uint8_t parameter as 44.
                return static_cast<Plain>(argument.intValue());
            } else if constexpr (std::is_floating_point_v<Plain>) {
                // CheckArgument accepts an integer for a float parameter, so the argument's own
                // kind decides which stored value is read.
                return argument.kind() == MethodArgument::Kind::Int ? static_cast<Plain>(argument.intValue())
                                                                    : static_cast<Plain>(argument.floatValue());
            } else if constexpr (std::is_same_v<Plain, std::string>) {
                return std::string(argument.stringValue());
            } else if constexpr (std::is_same_v<Plain, std::string_view>) {
                return std::string_view(argument.stringValue());
            } else if constexpr (IsHandle<Plain>::value) {
                // dynamic_cast of null is null, so a handle or pointer parameter receives an unset
                // reference as null and the method has to cope with it.
                return Handle<Target>(dynamic_cast<Target*>(argument.objectValue()));
            } else if constexpr (std::is_pointer_v<Plain>) {
                return dynamic_cast<Target*>(argument.objectValue());
            } else {
                auto* target = dynamic_cast<Target*>(argument.objectValue());
                // A reference cannot be null, so the call stops here, before the method runs.
                if (!target) throw NullReferenceError("The argument of type " + TypeName() + " is not set");
                return std::ref(*target);
            }
        }
    };
};

// Gives null when the object is not a T. The void* has to be made from a T*, because the field and
// method lambdas cast it straight back to T*; under multiple inheritance the Object part may lie
// at another address.
template <class T>
void* CastObject(Object& object) {
    return static_cast<void*>(dynamic_cast<T*>(&object));
}

// Goes through the typed pointers so that the compiler can adjust the address. If T derives from A
// and then B, the B part usually starts after A, and reusing the T address for it would read the
// wrong memory.
template <class T, class B>
void* Upcast(void* self) {
    return static_cast<void*>(static_cast<B*>(static_cast<T*>(self)));
}

template <class T>
std::unique_ptr<Component> MakeComponent() {
    auto component = std::make_unique<T>();
    // The concrete T is known only here, since the caller of the factory gets a plain Component
    // pointer; the frame callbacks for T are therefore set before it is returned.
    if constexpr (std::is_base_of_v<Behaviour, T>) component->SetFrameCallbacks(Behaviour::FrameCallbacksOf<T>());
    return component;
}
template <class T>
std::unique_ptr<DataAsset> MakeAsset() {
    return std::make_unique<T>();
}

}  // namespace detail

// The fluent registration of one type; see STRONDEL_REGISTER.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    const TypeInfo& info() const { return *info_; }

    // An authored field: `member` may be declared by T or by one of its bases.
    template <class F, class C>
    TypeBuilder& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        FieldInfo::Writer write;
        // Without a stored form the writer stays empty: content can still read the field, but
        // RecordJson refuses a record that has it.
        if constexpr (detail::HasStoredForm<F>) {
            write = [member](const void* self, JsonWriter& writer) {
                FieldCodec<F>::Write(static_cast<const T*>(self)->*member, writer);
            };
        }
        // Both lambdas cast `self` to T even when the member is declared in a base C, because the
        // field is listed under T and FindField hands over the address of the listing type.
        info_->AddField(FieldInfo(
            std::move(name), Object::TypeNameOf<F>(),
            [member](void* self, const JsonView& value, ContentReader& reader) {
                FieldCodec<F>::Read(value, static_cast<T*>(self)->*member, reader);
            },
            std::move(write), typeid(typename detail::StoredRecordOf<F>::Type)));
        return *this;
    }

    // The registered base whose fields and methods T inherits. Components, behaviours and data
    // assets default to the engine's base of their kind.
    template <class B>
    TypeBuilder& Base() {
        // Naming T itself is ruled out because base() would then return the same TypeInfo and the
        // loops that follow the chain would not end.
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        // Replaces the default base set by RegisterType, as a TypeInfo holds one base. Members of
        // types further up are then found only if B is registered and leads on to them.
        info_->SetBase(typeid(B), &detail::Upcast<T, B>);
        return *this;
    }

    // A method content may call by name: no parameter, or one (bool, integer, enumeration, float,
    // string, or an object as Handle<U>, U* or U&). A return value is ignored.
    template <class R, class C>
    TypeBuilder& Method(std::string name, R (C::*method)()) {
        return AddNullary(std::move(name), [method](T& self) { (self.*method)(); });
    }
    template <class R, class C>
    TypeBuilder& Method(std::string name, R (C::*method)() const) {
        return AddNullary(std::move(name), [method](T& self) { (self.*method)(); });
    }
    template <class R, class C, class A>
    TypeBuilder& Method(std::string name, R (C::*method)(A)) {
        // A is the parameter exactly as declared. A `const std::string&` is passed on as a
        // reference, while a std::string taken by value is moved into the method.
        return AddUnary<A>(std::move(name), [method](T& self, A a) { (self.*method)(std::forward<A>(a)); });
    }
    template <class R, class C, class A>
    TypeBuilder& Method(std::string name, R (C::*method)(A) const) {
        return AddUnary<A>(std::move(name), [method](T& self, A a) { (self.*method)(std::forward<A>(a)); });
    }
    // A named action that is not a member function: f(T&), or f(T&, A) with A given explicitly.
    template <class F>
    TypeBuilder& Action(std::string name, F f) {
        return AddNullary(std::move(name), [f](T& self) { f(self); });
    }
    // Chosen when A is written out, as in `.Action<int>("name", f)`. A cannot be deduced from the
    // arguments, so a call without it goes to the overload above.
    template <class A, class F>
    TypeBuilder& Action(std::string name, F f) {
        return AddUnary<A>(std::move(name), [f](T& self, A a) { f(self, std::forward<A>(a)); });
    }

private:
    template <class F>
    TypeBuilder& AddNullary(std::string name, F call) {
        // Kind None makes CheckArgument refuse a call that brings a value, and the lambda ignores
        // its argument.
        info_->AddMethod(MethodInfo(std::move(name), MethodArgument::Kind::None, typeid(void), "", nullptr,
                                    [call](void* self, const MethodArgument&) { call(*static_cast<T*>(self)); }));
        return *this;
    }
    template <class A, class F>
    TypeBuilder& AddUnary(std::string name, F call) {
        using Traits = detail::ArgumentTraits<A>;
        MethodInfo method(std::move(name), Traits::Kind(), Traits::Type(), Traits::TypeName(), &Traits::Filter,
                          [call](void* self, const MethodArgument& argument) {
                              typename Traits::Holder holder(argument);
                              // What Get converts, such as a std::string or a handle, is a
                              // temporary that lasts until this call ends. A method that takes it
                              // by reference must copy whatever it wants to keep.
                              call(*static_cast<T*>(self), holder.Get());
                          });
        // Must come before the method is moved into the TypeInfo. The default range spans all of
        // std::int64_t and would let any integer through for a narrower parameter.
        method.SetNumberRange(Traits::Range());
        info_->AddMethod(std::move(method));
        return *this;
    }

    // Points at the registry's entry, so the static that the macro copies from the end of the
    // chain refers to the same TypeInfo as the temporary that the calls ran on.
    TypeInfo* info_;
};

template <class T>
TypeBuilder<T> RegisterType(std::string name, TypeKind kind) {
    TypeInfo& info = TypeRegistry::Register(typeid(T), std::move(name), Object::TypeNameOf<T>(), kind);
    constexpr bool isObject = std::is_base_of_v<Object, T>;
    constexpr bool isComponent = std::is_base_of_v<Component, T>;
    constexpr bool isAsset = std::is_base_of_v<DataAsset, T>;
    const bool fits = kind == TypeKind::Component   ? isComponent
                      : kind == TypeKind::DataAsset ? isAsset
                      : kind == TypeKind::Record    ? !isObject
                                                    : isObject;
    // Registration runs in static initialisers, where an escaping exception would terminate the
    // program. A mismatch is recorded instead, and the type stays registered.
    if (!fits) {
        TypeRegistry::AddProblem("type " + info.fullName() + " cannot be registered as a " + TypeInfo::KindName(kind));
    }
    if constexpr (isObject) info.SetObjectCast(&detail::CastObject<T>);
    // The factories would not compile for an abstract type or one without a public default
    // constructor, so such a type gets none and CanCreate stays false. The kind is tested too: a
    // component registered as TypeKind::Object cannot be created from content either.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        if constexpr (isComponent) {
            if (kind == TypeKind::Component) info.SetFactories(&detail::MakeComponent<T>, nullptr);
        } else if constexpr (isAsset) {
            if (kind == TypeKind::DataAsset) info.SetFactories(nullptr, &detail::MakeAsset<T>);
        }
    }
    // Behaviour is tested before Component so that a behaviour gets the nearer base. The is_same
    // tests keep an engine base from becoming its own base. Records and other objects get no
    // default and inherit only through Base.
    if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<Behaviour, T>) {
        info.SetBase(typeid(Behaviour), &detail::Upcast<T, Behaviour>);
    } else if constexpr (isComponent && !std::is_same_v<Component, T>) {
        info.SetBase(typeid(Component), &detail::Upcast<T, Component>);
    } else if constexpr (isAsset && !std::is_same_v<DataAsset, T>) {
        info.SetBase(typeid(DataAsset), &detail::Upcast<T, DataAsset>);
    }
    return TypeBuilder<T>(info);
}

// The fluent registration of one enumeration; see STRONDEL_REGISTER_ENUM.
template <class E>
class EnumBuilder {
public:
    explicit EnumBuilder(EnumInfo& info) : info_(&info) {}
    EnumBuilder& Value(std::string name, E value) {
        // Widened to one signed 64-bit form, so that EnumInfo need not know the underlying type.
        info_->AddValue(std::move(name), static_cast<std::int64_t>(value));
        return *this;
    }

private:
    EnumInfo* info_;
};

template <class E>
EnumBuilder<E> RegisterEnum(std::string name) {
    static_assert(std::is_enum_v<E>);
    return EnumBuilder<E>(TypeRegistry::RegisterEnum(typeid(E), std::move(name), Object::TypeNameOf<E>()));
}

}  // namespace platform
