/*
 * Turns the JSON values of one content file into object pointers, records and enumeration values,
 * while keeping the path to the value being read. Scopes add and remove path segments as reading
 * goes down and up, and Fail joins them into the ContentError it throws. References to objects of
 * the same file go through the local ids and the others through the library, so each must be set
 * before such a reference is resolved.
 */
#include "platform/content/ContentReader.h"

#include "platform/content/AudioClip.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonView.h"
#include "platform/content/Sprite.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/scenes/Template.h"

namespace platform {

ContentReader::ContentReader(std::string file, ContentLibrary* library) : file_(std::move(file)), library_(library) {}

std::string ContentReader::path() const {
    std::string out = "$";
    for (const std::string& s : segments_) out += s;
    return out;
}

// The recorded path is kept as one segment without its "$", which path() puts back: "$.objects[0]"
// is stored as ".objects[0]", and "$" leaves no segment. Call it with no Scope open, since a Scope
// ending later would remove this segment instead of its own.
void ContentReader::ResetPath(const std::string& jsonPath) {
    segments_.clear();
    if (jsonPath.size() > 1) segments_.push_back(jsonPath.substr(1));
}

ContentReader::Scope::Scope(ContentReader& reader, std::string_view key) : reader_(reader) {
    reader_.segments_.push_back("." + std::string(key));
}

ContentReader::Scope::Scope(ContentReader& reader, std::size_t index) : reader_(reader) {
    reader_.segments_.push_back("[" + std::to_string(index) + "]");
}

// Also runs while an exception unwinds, so whoever catches the error finds the path back at its
// own level; the error took its path text before that. Scopes must end in reverse order of their
// making.
ContentReader::Scope::~Scope() { reader_.segments_.pop_back(); }

void ContentReader::Fail(const std::string& message) const { throw ContentError(file_, path(), message); }

void ContentReader::FailKind(const JsonView& got, std::string_view expected) const {
    Fail("expected " + std::string(expected) + ", got " + got.KindName());
}

// Returns only when there is a sink, so a caller must be ready to go on without the value.
void ContentReader::Report(const ContentError& error) {
    if (!sink_) throw error;
    sink_->Report(error);
}

Object* ContentReader::ResolveReference(const JsonView& value, Object* (*pick)(SceneObject&),
                                        const std::string& wantedType) {
    if (value.IsNull()) return nullptr;
    if (!value.IsObject()) {
        FailKind(value,
                 "a reference ({\"ref\": ...}, {\"asset\": ...}, {\"template\": ...}, {\"sprite\": ...}, "
                 "{\"sound\": ...} or null)");
    }
    static const char* const kinds[] = {"ref", "asset", "template", "sprite", "sound"};
    std::string kind;
    for (const std::string& key : value.Keys()) {
        // "component" only qualifies a reference and is never taken as its kind: {"ref": "a",
        // "component": "T"} ends the loop with kind "ref".
        bool known = key == "component";
        for (const char* k : kinds) known = known || key == k;
        if (!known) {
            {
                Scope scope(*this, key);
                Fail("unknown key '" + key + "' in a reference");
            }
        }
        if (key == "component") continue;
        if (!kind.empty())
            Fail("a reference names one of ref, asset, template, sprite or sound, not both " + kind + " and " + key);
        kind = key;
    }
    if (kind.empty()) Fail("a reference needs one of ref, asset, template, sprite or sound");
    // Checked after the loop because "component" may be listed before the key that sets the kind.
    if (value.Has("component") && kind != "ref") Fail("\"component\" goes with \"ref\" only");

    JsonView target = value.Get(kind);
    if (!target.IsString() || target.AsString().empty()) {
        Scope scope(*this, kind);
        FailKind(target, "a non-empty string");
    }
    const std::string name = target.AsString();

    if (kind == "ref") {
        if (!ids_)
            Fail("{\"ref\": \"" + name +
                 "\"} refers to an object of the same file: only scene and template "
                 "files have objects");
        auto it = ids_->find(name);
        // An id that is present but maps to null counts as dangling too.
        if (it == ids_->end() || !it->second) {
            Fail("dangling reference: no object or component with id '" + name + "' in this file");
        }
        Object* found = it->second;
        auto* object = dynamic_cast<SceneObject*>(found);
        // An id that names a component is returned as it is, without `pick` or a check against
        // `wantedType`, so the caller has to check the type.
        if (!object) {
            if (value.Has("component")) Fail("'" + name + "' is a component; \"component\" goes with an object id");
            return found;
        }
        if (value.Has("component")) {
            JsonView typeName = value.Get("component");
            if (!typeName.IsString()) {
                Scope scope(*this, "component");
                FailKind(typeName, "a type name");
            }
            const TypeInfo* type = TypeRegistry::Find(typeName.AsString());
            if (!type || type->kind() != TypeKind::Component) {
                Scope scope(*this, "component");
                Fail("unknown component type '" + typeName.AsString() + "'");
            }
            // The first match in component order wins when an object has several.
            for (const auto& c : object->components()) {
                if (type->IsInstance(*c)) return c.get();
            }
            Fail("object '" + name + "' has no " + type->name() + " component");
        }
        // A null `pick` fails like one that finds nothing.
        Object* picked = pick ? pick(*object) : nullptr;
        if (!picked) Fail("object '" + name + "' has no " + wantedType + " component");
        return picked;
    }
    if (!library_) Fail("no content to resolve {\"" + kind + "\": \"" + name + "\"} against");
    if (kind == "asset") {
        if (DataAsset* asset = library_->FindAsset(name)) return asset;
        // Without a sink a broken asset is thrown as a dangling reference instead.
        if (sink_ && library_->IsBrokenAsset(name)) return nullptr;  // its own problem is reported already
        Fail("dangling reference: no asset '" + name + "'");
    }
    if (kind == "template") {
        if (Template* t = library_->FindTemplate(name)) return t;
        if (sink_ && library_->IsBrokenTemplate(name)) return nullptr;
        Fail("dangling reference: no template '" + name + "'");
    }
    // Only sprite and sound are left here; a kind added to `kinds` needs its own branch above, or
    // it would be read as a sound.
    if (kind == "sprite") return &library_->GetSprite(name);
    return &library_->GetSound(name);
}

// `self` is untyped, so it must point to a live object of exactly `type`. Passing this reader on
// lets nested fields extend the same path.
void ContentReader::ReadRecord(std::type_index type, void* self, const JsonView& value, const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) Fail("the field type " + typeName + " is not registered for content");
    if (!value.IsObject()) FailKind(value, "an object (" + info->name() + ")");
    info->ReadFields(self, value, *this);
}

std::int64_t ContentReader::ReadEnum(std::type_index type, const JsonView& value, const std::string& typeName) {
    const EnumInfo* info = TypeRegistry::FindEnum(type);
    if (!info) Fail("the enumeration " + typeName + " is not registered for content");
    std::int64_t out = 0;
    if (value.IsString()) {
        if (!info->FindValue(value.AsString(), out)) {
            Fail("unknown " + info->name() + " value '" + value.AsString() + "' (one of " + info->ListNames() + ")");
        }
        return out;
    }
    if (value.IsNumber()) {
        // TryInt64 must come first, as it fills `out` for HasValue.
        if (!value.TryInt64(out) || !info->HasValue(out)) {
            Fail(value.Dump() + " is not a value of " + info->name() + " (one of " + info->ListNames() + ")");
        }
        return out;
    }
    // Null ends here as well: unlike a reference, an enumeration has no empty value.
    FailKind(value, "a " + info->name() + " name or number");
}

}  // namespace platform
