/*
 * Converts registered records to and from JSON text, with the type erased to a type_index and a
 * void pointer by the templates in the header. Both directions first run Check, which walks the
 * type and its nested records without looking at any value, so an unsuitable type is refused even
 * if the text or record at hand would not touch the offending field. Writing then goes through
 * JsonWriter and throws on failure, while reading goes through ContentReader and turns a
 * ContentError into a false result with a message.
 */
#include "platform/reflection/RecordJson.h"

#include <algorithm>
#include <vector>

#include "platform/base/PlatformError.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentReader.h"
#include "platform/content/internal/ContentDocument.h"
#include "platform/reflection/JsonWriter.h"
#include "platform/reflection/TypeRegistry.h"

namespace platform {
namespace {

// Why records of `info` (and the records nested in them) have no stored form; empty when they have.
std::string StoreProblem(const TypeInfo& info, const std::string& path, std::vector<const TypeInfo*>& seen) {
    if (info.kind() != TypeKind::Record) {
        return path + ": " + info.fullName() + " is registered as a " + TypeInfo::KindName(info.kind()) +
               ", not a record";
    }
    // A type already seen is either still being walked further up or was found to have no problem,
    // since the first problem ends the whole walk. This also stops the recursion for a record that
    // holds a list of its own type.
    if (std::find(seen.begin(), seen.end(), &info) != seen.end()) return {};
    seen.push_back(&info);
    for (const TypeInfo* t = &info; t; t = t->base()) {
        for (const FieldInfo& field : t->ownFields()) {
            const std::string at = path + "." + field.name();
            if (!field.CanWrite()) return at + ": a " + field.typeName() + " field has no stored form";
            // typeid(void) marks a field with no record inside, so there is nothing further to
            // walk.
            if (field.storedRecord() == typeid(void)) continue;
            const TypeInfo* nested = TypeRegistry::Find(field.storedRecord());
            if (!nested) return at + ": the field type " + field.typeName() + " is not registered";
            // Types are checked, not elements, so a path through a list of records has no index:
            // $.items.icon rather than $.items[0].icon.
            std::string problem = StoreProblem(*nested, at, seen);
            if (!problem.empty()) return problem;
        }
    }
    return {};
}

// The record's registered name for messages, and whether it can be stored at all.
std::string Check(std::type_index type, const std::string& typeName, const TypeInfo*& info) {
    info = TypeRegistry::Find(type);
    if (!info) return typeName + " is not registered as a record";
    std::vector<const TypeInfo*> seen;
    std::string problem = StoreProblem(*info, "$", seen);
    return problem.empty() ? problem : info->name() + ": " + problem;
}

}  // namespace

std::string RecordJson::Write(std::type_index type, const void* record, const std::string& typeName) {
    const TypeInfo* info = nullptr;
    if (std::string problem = Check(type, typeName, info); !problem.empty()) {
        throw PlatformError(ContentError::Format(problem, "", ""));
    }
    std::string text;
    JsonWriter writer(info->name(), text);
    writer.WriteRecord(type, record, typeName);
    return text;
}

// A failure can leave `record` partly filled, which is why FromJson passes a copy and moves it
// back only on success. `error` is untouched on success and may be null.
bool RecordJson::Read(std::type_index type, std::string_view text, void* record, const std::string& typeName,
                      std::string* error) {
    const TypeInfo* info = nullptr;
    std::string problem = Check(type, typeName, info);
    if (problem.empty()) {
        try {
            const ContentDocument document = ContentDocument::Parse(info->name(), std::string(text));
            ContentReader reader(info->name(), nullptr);
            reader.SetStrictIntegers(true);
            reader.ReadRecord(type, record, document.root(), typeName);
            return true;
        } catch (const ContentError& e) {
            problem = e.what();
        }
    } else {
        problem = ContentError::Format(problem, "", "");
    }
    if (error) *error = std::move(problem);
    return false;
}

}  // namespace platform
