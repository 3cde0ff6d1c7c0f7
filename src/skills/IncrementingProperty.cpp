/*
 * Keeps a property's level in memory and in the preferences store, and adds a content check on its
 * maximum. Raising the level goes through AddLevelAndSave, so the stored copy follows at once.
 * Without a store the level still changes, but in memory only.
 */
#include "skills/IncrementingProperty.h"

#include <cstdint>
#include <limits>

#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

int IncrementingProperty::SaturatingIncrement(int level) {
    // Widen before adding, because int overflow is undefined. Level 4 gives 5, while 2147483647
    // stays as it is.
    const std::int64_t next = static_cast<std::int64_t>(level) + 1;
    return next > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(next);
}

// Evaluates one level ahead without changing Level; the result is the whole value at that level,
// with the current value not subtracted.
float IncrementingProperty::getNextLevelDiff() { return GetValue(SaturatingIncrement(Level), maxLevel); }

int IncrementingProperty::increment() {
    AddLevelAndSave();
    return Level;
}

void IncrementingProperty::AddLevelAndSave() {
    // The level stops only at the int limit; maxLevel does not cap it here.
    Level = SaturatingIncrement(Level);
    Save();
}

void IncrementingProperty::Reset() {
    platform::Prefs* prefs = platform::Prefs::Current();
    if (prefs) prefs->DeleteKey(LevelKey());
    Level = 0;
    // Writing 0 leaves a key for Load to find; with the key merely deleted, Load would keep
    // whatever Level held at that moment.
    if (prefs) prefs->SetInt(LevelKey(), 0);
}

void IncrementingProperty::Save() {
    if (platform::Prefs* prefs = platform::Prefs::Current()) prefs->SetInt(LevelKey(), Level);
}

void IncrementingProperty::Load() {
    // The current Level is the fallback, so a property that was never saved keeps its authored
    // level.
    if (const platform::Prefs* prefs = platform::Prefs::Current()) Level = prefs->GetInt(LevelKey(), Level);
}

STRONDEL_REGISTER(IncrementingProperty, "IncrementingProperty", platform::TypeKind::DataAsset)
    .Base<Property>()
    .Field("Level", &IncrementingProperty::Level)
    .Field("maxLevel", &IncrementingProperty::maxLevel)
    .Field("Definition", &IncrementingProperty::Definition)
    .Method("init", &IncrementingProperty::init)
    .Method("Reset", &IncrementingProperty::Reset)
    .Method("Save", &IncrementingProperty::Save)
    .Method("Load", &IncrementingProperty::Load);

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentValidators.h"

namespace {

// The level fraction is Level / maxLevel: a maximum below 1 is an authoring slip caught here,
// not a division by zero at run time.
const bool kMaxLevelCheck = platform::ContentValidators::Add("levelled properties", [](platform::ContentCheck& check) {
    platform::ContentLibrary* content = check.content();
    if (!content) return;
    for (IncrementingProperty* property : content->FindAll<IncrementingProperty>()) {
        if (property->maxLevel < 1) {
            check.Report(*property, "$.fields.maxLevel",
                         "maxLevel must be at least 1 (it is " + std::to_string(property->maxLevel) + ")");
        }
    }
});

}  // namespace
