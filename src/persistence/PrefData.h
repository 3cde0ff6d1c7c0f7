#pragma once

#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/store/Prefs.h"

namespace detail_prefs {

// The store calls for one value kind.
inline void Write(const std::string& key, const std::string& v) {
    if (auto* store = platform::Prefs::Current()) store->SetString(key, v);
}
inline void Write(const std::string& key, float v) {
    if (auto* store = platform::Prefs::Current()) store->SetFloat(key, v);
}
inline void Write(const std::string& key, int v) {
    if (auto* store = platform::Prefs::Current()) store->SetInt(key, v);
}
inline std::string Read(const std::string& key, const std::string& fallback) {
    auto* store = platform::Prefs::Current();
    return store ? store->GetString(key, fallback) : fallback;
}
inline float Read(const std::string& key, float fallback) {
    auto* store = platform::Prefs::Current();
    return store ? store->GetFloat(key, fallback) : fallback;
}
inline int Read(const std::string& key, int fallback) {
    auto* store = platform::Prefs::Current();
    return store ? store->GetInt(key, fallback) : fallback;
}

}  // namespace detail_prefs

// One named preference of the front-end: its key, its default and its value in memory. Writing
// the value writes the store too.
template <class V>
struct PrefData {
    std::string PrefName;
    V DefaultValue{};
    V _val{};

    const V& val() const { return _val; }
    void SetVal(const V& value) {
        _val = value;
        detail_prefs::Write(PrefName, value);
    }
    // From the store when it holds the key, else the default; written back either way.
    void Load() {
        auto* store = platform::Prefs::Current();
        SetVal(store && store->HasKey(PrefName) ? detail_prefs::Read(PrefName, DefaultValue) : DefaultValue);
    }
};
