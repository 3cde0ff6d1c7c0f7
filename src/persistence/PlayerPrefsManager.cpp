/*
 * Reads and writes authored preference records, found by the name that belongs to an id.
 * Initialize must run before the getters are useful: they read memory only, and a record neither
 * loaded nor set still holds zero or an empty string. Setters go through the record, which updates
 * memory and store together.
 */
#include "persistence/PlayerPrefsManager.h"

#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {
namespace {

// Instance is static and would carry over from one run to the next; the reset frees it for the
// next run's asset.
const bool kRunReset = platform::Engine::AddRunReset([] { PlayerPrefsManager::Instance.Reset(); });

// The result points into the vector, so it must not be kept across a change to the vector's size.
template <class Record, class Id>
Record* Find(std::vector<Record>& records, Id id, const char* operation) {
    const std::string name = PrefIDName(id);
    for (Record& record : records) {
        if (record.PrefName == name) return &record;
    }
    platform::Log::Error(std::string("PlayerPrefsManager.") + operation + ": no preference named \"" + name + "\"");
    return nullptr;
}

template <class Record, class Id>
const Record* Find(const std::vector<Record>& records, Id id, const char* operation) {
    // The cast only lets both overloads share one scan; the record comes back as const and is not
    // modified.
    return Find(const_cast<std::vector<Record>&>(records), id, operation);
}

}  // namespace

void PlayerPrefsManager::Initialize() {
    (void)kRunReset;
    // An asset that finds Instance taken still loads its own records below.
    if (!Instance) Instance = this;
    for (auto& record : StringPrefs) record.Load();
    for (auto& record : FloatPrefs) record.Load();
    for (auto& record : IntPrefs) record.Load();
}

void PlayerPrefsManager::SetString(PrefStringID prefID, const std::string& val) {
    if (auto* record = Find(StringPrefs, prefID, "SetString")) record->SetString(val);
}
void PlayerPrefsManager::SetFloat(PrefFloatID prefID, float val) {
    if (auto* record = Find(FloatPrefs, prefID, "SetFloat")) record->SetFloat(val);
}
void PlayerPrefsManager::SetInt(PrefIntID prefID, int val) {
    if (auto* record = Find(IntPrefs, prefID, "SetInt")) record->SetInt(val);
}
std::string PlayerPrefsManager::GetString(PrefStringID prefID) const {
    const auto* record = Find(StringPrefs, prefID, "GetString");
    // Returned by value, since a missing record has no string to refer to.
    return record ? record->GetStringValue() : std::string();
}
float PlayerPrefsManager::GetFloat(PrefFloatID prefID) const {
    const auto* record = Find(FloatPrefs, prefID, "GetFloat");
    return record ? record->GetFloatValue() : 0.0f;
}
int PlayerPrefsManager::GetInt(PrefIntID prefID) const {
    const auto* record = Find(IntPrefs, prefID, "GetInt");
    return record ? record->GetIntValue() : 0;
}

STRONDEL_REGISTER(PlayerPrefsManager, "PlayerPrefsManager", platform::TypeKind::DataAsset)
    .Field("StringPrefs", &PlayerPrefsManager::StringPrefs)
    .Field("FloatPrefs", &PlayerPrefsManager::FloatPrefs)
    .Field("IntPrefs", &PlayerPrefsManager::IntPrefs)
    .Method("Initialize", &PlayerPrefsManager::Initialize);

}  // namespace Orbek::Managers
