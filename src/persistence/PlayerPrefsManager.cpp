#include "persistence/PlayerPrefsManager.h"

#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {
namespace {

const bool kRunReset = platform::Engine::AddRunReset([] { PlayerPrefsManager::Instance.Reset(); });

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
    return Find(const_cast<std::vector<Record>&>(records), id, operation);
}

}  // namespace

void PlayerPrefsManager::Initialize() {
    (void)kRunReset;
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

}  // namespace Orbek::Managers

STRONDEL_REGISTER_ENUM(PrefStringID, "PrefStringID").Value("string1", PrefStringID::string1);
STRONDEL_REGISTER_ENUM(PrefFloatID, "PrefFloatID").Value("float1", PrefFloatID::float1);
STRONDEL_REGISTER_ENUM(PrefIntID, "PrefIntID").Value("int1", PrefIntID::int1);

STRONDEL_REGISTER(PrefStringData, "PrefStringData", platform::TypeKind::Record)
    .Field("PrefName", &PrefStringData::PrefName)
    .Field("DefaultValue", &PrefStringData::DefaultValue);
STRONDEL_REGISTER(PrefFloatData, "PrefFloatData", platform::TypeKind::Record)
    .Field("PrefName", &PrefFloatData::PrefName)
    .Field("DefaultValue", &PrefFloatData::DefaultValue);
STRONDEL_REGISTER(PrefIntData, "PrefIntData", platform::TypeKind::Record)
    .Field("PrefName", &PrefIntData::PrefName)
    .Field("DefaultValue", &PrefIntData::DefaultValue);

STRONDEL_REGISTER(Orbek::Managers::PlayerPrefsManager, "PlayerPrefsManager", platform::TypeKind::DataAsset)
    .Field("StringPrefs", &Orbek::Managers::PlayerPrefsManager::StringPrefs)
    .Field("FloatPrefs", &Orbek::Managers::PlayerPrefsManager::FloatPrefs)
    .Field("IntPrefs", &Orbek::Managers::PlayerPrefsManager::IntPrefs)
    .Method("Initialize", &Orbek::Managers::PlayerPrefsManager::Initialize);
