#pragma once

#include <string>
#include <vector>

#include "persistence/PrefFloatData.h"
#include "persistence/PrefFloatID.h"
#include "persistence/PrefIntData.h"
#include "persistence/PrefIntID.h"
#include "persistence/PrefStringData.h"
#include "persistence/PrefStringID.h"
#include "platform/content/DataAsset.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers {

// A typed front-end over the preferences: authored named values with defaults, kept both in
// memory and in the store.
class PlayerPrefsManager : public platform::DataAsset {
public:
    static inline platform::Handle<PlayerPrefsManager> Instance;

    std::vector<PrefStringData> StringPrefs;
    std::vector<PrefFloatData> FloatPrefs;
    std::vector<PrefIntData> IntPrefs;

    // Claims Instance when none is live, then loads every record from the store (or its default)
    // and writes it back, so every authored key exists afterwards.
    void Initialize();

    // The first record whose PrefName is the id's name. An id no record carries is logged: a set
    // does nothing and a get yields the kind's default.
    void SetString(PrefStringID prefID, const std::string& val);
    void SetFloat(PrefFloatID prefID, float val);
    void SetInt(PrefIntID prefID, int val);
    std::string GetString(PrefStringID prefID) const;
    float GetFloat(PrefFloatID prefID) const;
    int GetInt(PrefIntID prefID) const;
};

}  // namespace Orbek::Managers
