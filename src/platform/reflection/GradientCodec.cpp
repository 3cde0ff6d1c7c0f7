/*
 * Reads a gradient from a JSON object with two optional key lists. ReadKeys walks either list the
 * same way and leaves the value to a callback, which reads a three-number colour or a single
 * alpha. The gradient is set once, after both lists have been read, and a list that is left out
 * arrives as an empty one.
 */
#include "platform/reflection/GradientCodec.h"

#include <string>
#include <vector>

namespace platform {
namespace {

// Compares text, since m is a std::string; one name outside the allowed list fails the whole
// object.
void OnlyMembers(const JsonView& object, std::initializer_list<const char*> allowed, ContentReader& reader) {
    for (const std::string& m : object.Keys()) {
        bool ok = false;
        for (const char* a : allowed) ok |= m == a;
        if (!ok) reader.Fail("unknown gradient member \"" + m + "\"");
    }
}

template <class Key, class ReadValue>
std::vector<Key> ReadKeys(const JsonView& gradient, const char* list, const char* valueName, ReadValue readValue,
                          ContentReader& reader) {
    std::vector<Key> keys;
    if (!gradient.Has(list)) return keys;
    ContentReader::Scope inList(reader, std::string_view(list));
    const JsonView items = gradient.Get(list);
    if (!items.IsArray()) reader.FailKind(items, "an array of keys");
    for (std::size_t i = 0; i < items.size(); ++i) {
        ContentReader::Scope scope(reader, i);
        const JsonView item = items[i];
        if (!item.IsObject()) reader.FailKind(item, "a key object");
        // Runs before the check for missing members, so a misspelt "tme" is reported as unknown
        // rather than as a missing "time".
        OnlyMembers(item, {"time", valueName}, reader);
        if (!item.Has("time") || !item.Has(valueName)) {
            reader.Fail(std::string("a key needs \"time\" and \"") + valueName + "\"");
        }
        Key key;
        {
            // The block closes this scope before the value's opens, so a bad value is placed under
            // its own name and not under "time".
            ContentReader::Scope t(reader, std::string_view("time"));
            FieldCodec<float>::Read(item.Get("time"), key.time, reader);
        }
        ContentReader::Scope v(reader, std::string_view(valueName));
        readValue(item.Get(valueName), key);
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

void FieldCodec<Gradient>::Read(const JsonView& value, Gradient& out, ContentReader& reader) {
    if (!value.IsObject()) reader.FailKind(value, "a gradient object");
    OnlyMembers(value, {"colorKeys", "alphaKeys"}, reader);
    auto colours = ReadKeys<GradientColorKey>(
        value, "colorKeys", "color",
        [&reader](const JsonView& v, GradientColorKey& k) { FieldCodec<glm::vec3>::Read(v, k.color, reader); }, reader);
    auto alphas = ReadKeys<GradientAlphaKey>(
        value, "alphaKeys", "alpha",
        [&reader](const JsonView& v, GradientAlphaKey& k) { FieldCodec<float>::Read(v, k.alpha, reader); }, reader);
    out.SetKeys(std::move(colours), std::move(alphas));
}

}  // namespace platform
