#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/content/ContentReader.h"
#include "platform/content/JsonView.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/JsonWriter.h"

namespace platform {

// How an authored field of type T is read from content. Supporting a new field type takes one
// specialisation with a static Read (declared in a header, defined in a .cpp):
//   template <> struct FieldCodec<Curve> {
//       static void Read(const JsonView& value, Curve& out, ContentReader& reader);
//   };
// A type that also has a stored form (RecordJson) adds a static Write(const T&, JsonWriter&)
// writing what Read reads back. The primary template reads and writes registered record types
// (plain structs registered with TypeKind::Record) member by member as a JSON object.
template <class T, class Enable = void>
struct FieldCodec {
    static_assert(std::is_class_v<T>, "no content codec for this field type: add a FieldCodec specialisation");
    using StoredRecord = T;
    static void Read(const JsonView& value, T& out, ContentReader& reader) {
        reader.ReadRecord(std::type_index(typeid(T)), &out, value, Object::TypeNameOf<T>());
    }
    static void Write(const T& value, JsonWriter& writer) {
        writer.WriteRecord(std::type_index(typeid(T)), &value, Object::TypeNameOf<T>());
    }
};

namespace detail {
// Whether values of type T have a stored form: their codec writes them.
template <class T>
concept HasStoredForm = requires(const T& value, JsonWriter& writer) {
    FieldCodec<T>::Write(value, writer);
};

// The record type a value of type T holds (itself, or as the elements of a vector), void if none:
// RecordJson checks that its fields have a stored form too.
template <class T, class Enable = void>
struct StoredRecordOf {
    using Type = void;
};
template <class T>
struct StoredRecordOf<T, std::void_t<typename FieldCodec<T>::StoredRecord>> {
    using Type = typename FieldCodec<T>::StoredRecord;
};
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const JsonView& value, bool& out, ContentReader& reader) {
        if (!value.IsBool()) reader.FailKind(value, "a boolean");
        out = value.AsBool();
    }
    static void Write(bool value, JsonWriter& writer) { writer.Bool(value); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const JsonView& value, T& out, ContentReader& reader) {
        if (!value.IsNumber()) reader.FailKind(value, "an integer");
        std::int64_t v = 0;
        if ((reader.strictIntegers() && !value.IsInteger()) || !value.TryInt64(v)) {
            reader.Fail("expected an integer, got " + value.Dump());
        }
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) {
                reader.Fail("value " + value.Dump() + " is out of range for " + Object::TypeNameOf<T>());
            }
        } else {
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                reader.Fail("value " + value.Dump() + " is out of range for " + Object::TypeNameOf<T>());
            }
        }
        out = static_cast<T>(v);
    }
    static void Write(T value, JsonWriter& writer) {
        if constexpr (std::is_unsigned_v<T>) {
            writer.UInt(value);
        } else {
            writer.Int(value);
        }
    }
};

namespace detail {
// A number for a float: one beyond the float range is an error, never an infinity.
float ReadFloat(const JsonView& value, ContentReader& reader);
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const JsonView& value, T& out, ContentReader& reader) {
        if constexpr (std::is_same_v<T, float>) {
            out = detail::ReadFloat(value, reader);
        } else {
            // The parser refuses numbers no double holds.
            if (!value.IsNumber()) reader.FailKind(value, "a number");
            out = static_cast<T>(value.AsDouble());
        }
    }
    static void Write(T value, JsonWriter& writer) {
        if constexpr (std::is_same_v<T, float>) {
            writer.Float(value);
        } else {
            writer.Double(static_cast<double>(value));
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const JsonView& value, std::string& out, ContentReader& reader) {
        if (!value.IsString()) reader.FailKind(value, "a string");
        out = value.AsString();
    }
    static void Write(const std::string& value, JsonWriter& writer) { writer.String(value); }
};

// Enumerations must be registered (STRONDEL_REGISTER_ENUM) with their value names.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const JsonView& value, T& out, ContentReader& reader) {
        out = static_cast<T>(reader.ReadEnum(std::type_index(typeid(T)), value, Object::TypeNameOf<T>()));
    }
    static void Write(T value, JsonWriter& writer) {
        writer.WriteEnum(std::type_index(typeid(T)), static_cast<std::int64_t>(value), Object::TypeNameOf<T>());
    }
};

namespace detail {
template <int N>
void ReadFloats(const JsonView& value, float* out, ContentReader& reader) {
    if (!value.IsArray()) reader.FailKind(value, "an array of " + std::to_string(N) + " numbers");
    if (value.size() != N) {
        reader.Fail("expected an array of " + std::to_string(N) + " numbers, got " + std::to_string(value.size()) +
                    " elements");
    }
    for (int i = 0; i < N; ++i) {
        ContentReader::Scope scope(reader, static_cast<std::size_t>(i));
        out[i] = ReadFloat(value[static_cast<std::size_t>(i)], reader);
    }
}
template <int N>
void WriteFloats(const float* values, JsonWriter& writer) {
    writer.BeginArray();
    for (int i = 0; i < N; ++i) {
        JsonWriter::Scope scope(writer, static_cast<std::size_t>(i));
        writer.Float(values[i]);
    }
    writer.EndArray();
}
}  // namespace detail

template <>
struct FieldCodec<glm::vec2> {
    static void Read(const JsonView& value, glm::vec2& out, ContentReader& reader) {
        detail::ReadFloats<2>(value, &out.x, reader);
    }
    static void Write(const glm::vec2& value, JsonWriter& writer) { detail::WriteFloats<2>(&value.x, writer); }
};
template <>
struct FieldCodec<glm::vec3> {
    static void Read(const JsonView& value, glm::vec3& out, ContentReader& reader) {
        detail::ReadFloats<3>(value, &out.x, reader);
    }
    static void Write(const glm::vec3& value, JsonWriter& writer) { detail::WriteFloats<3>(&value.x, writer); }
};
template <>
struct FieldCodec<glm::vec4> {
    static void Read(const JsonView& value, glm::vec4& out, ContentReader& reader) {
        detail::ReadFloats<4>(value, &out.x, reader);
    }
    static void Write(const glm::vec4& value, JsonWriter& writer) { detail::WriteFloats<4>(&value.x, writer); }
};

// A rotation: [x, y, z] Euler angles in degrees, or a quaternion [x, y, z, w].
template <>
struct FieldCodec<glm::quat> {
    static void Read(const JsonView& value, glm::quat& out, ContentReader& reader);
};

template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
    using StoredRecord = typename detail::StoredRecordOf<T>::Type;
    static void Read(const JsonView& value, std::vector<T, A>& out, ContentReader& reader) {
        if (!value.IsArray()) reader.FailKind(value, "an array");
        out.clear();
        out.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            ContentReader::Scope scope(reader, i);
            T item{};
            FieldCodec<T>::Read(value[i], item, reader);
            out.push_back(std::move(item));
        }
    }
    static void Write(const std::vector<T, A>& values, JsonWriter& writer) requires detail::HasStoredForm<T> {
        writer.BeginArray();
        for (std::size_t i = 0; i < values.size(); ++i) {
            JsonWriter::Scope scope(writer, i);
            FieldCodec<T>::Write(values[i], writer);
        }
        writer.EndArray();
    }
};

namespace detail {
// What a plain {"ref": id} to a scene object means for a field of type Handle<T>.
template <class T>
Object* PickFromObject(SceneObject& object) {
    if constexpr (std::is_base_of_v<T, SceneObject>) {
        return &object;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return object.GetComponent<T>();
    } else {
        return nullptr;
    }
}
}  // namespace detail

// References: {"ref": ...}, {"asset": ...}, {"template": ...}, {"sprite": ...}, {"sound": ...} or null.
template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(const JsonView& value, Handle<T>& out, ContentReader& reader) {
        const std::string wanted = Object::TypeNameOf<T>();
        Object* object = reader.ResolveReference(value, &detail::PickFromObject<T>, wanted);
        if (!object) {
            out.Reset();
            return;
        }
        T* typed = dynamic_cast<T*>(object);
        if (!typed) reader.Fail("expected a reference to " + wanted + ", got " + object->ToString());
        out = Handle<T>(typed);
    }
};

class Gradient;
class AnimationCurve;

// Their codecs live in GradientCodec.h and AnimationCurveCodec.h. Declared here so that a field of
// either type registered without the codec's header fails to compile, instead of being read as a
// record: that silent second definition let one build type load such content and the other refuse it.
template <>
struct FieldCodec<Gradient>;
template <>
struct FieldCodec<AnimationCurve>;

}  // namespace platform
