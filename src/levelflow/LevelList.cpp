#include "levelflow/LevelList.h"

#include <string>

#include "platform/reflection/RecordJson.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Scene {

std::string LevelList::ToJson() const { return platform::RecordJson::ToJson(*this); }

std::optional<LevelList> LevelList::FromJson(std::string_view text) {
    LevelList list;
    if (!platform::RecordJson::FromJson(text, list)) return std::nullopt;
    return list;
}

std::optional<LevelList> LevelList::FromStored(std::string_view text, bool* tooLong) {
    // The order is kept as a plain list and a flag, not as an optional: GCC 12 warns (wrongly, and
    // fatally with -Werror in Release) about copying an optional list out of a static.
    struct Cache {
        bool filled = false;
        std::string text;
        bool readable = false;
        LevelList list;
        bool tooLong = false;
    };
    static Cache cache;
    if (!cache.filled || cache.text != text) {
        cache.tooLong = text.size() > kMaxTextBytes;
        cache.readable = false;
        cache.list.levels.clear();
        // Too long is checked before the parse, so a huge text is never parsed at all.
        if (!cache.tooLong) {
            if (std::optional<LevelList> parsed = FromJson(text)) {
                if (parsed->levels.size() > kMaxLevels) {
                    cache.tooLong = true;
                } else {
                    cache.list = std::move(*parsed);
                    cache.readable = true;
                }
            }
        }
        // A text too long to accept is not kept either; its length alone tells it again.
        const bool overBytes = text.size() > kMaxTextBytes;
        cache.text = overBytes ? std::string() : std::string(text);
        cache.filled = !overBytes;
    }
    if (tooLong) *tooLong = cache.tooLong;
    if (!cache.readable) return std::nullopt;
    return cache.list;
}

STRONDEL_REGISTER(LevelList, "LevelList", platform::TypeKind::Record).Field("levels", &LevelList::levels);

}  // namespace Orbek::Managers::Scene
