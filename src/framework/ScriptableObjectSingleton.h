#pragma once

#include <string>

#include "platform/DataAsset.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "platform/PlatformError.h"

namespace detail_singleton {

// The lookup shared by both copies of the data-asset singleton.
template <class T>
T* FindSingleAsset(platform::Handle<T>& cache) {
    if (T* cached = cache.Get()) return cached;
    const auto all = platform::DataAsset::FindAll<T>();
    if (all.empty()) {
        throw platform::MissingReferenceError("No valid Instances of (" + platform::Object::TypeNameOf<T>() + ")");
    }
    if (all.size() > 1) {
        platform::Log::Warning("There are more than 1(" + std::to_string(all.size()) + ") instances of " +
                               platform::Object::TypeNameOf<T>() + "...");
        return nullptr;
    }
    cache = all.front();
    return all.front();
}

template <class T>
T* TryFindSingleAsset(platform::Handle<T>& cache) {
    try {
        return FindSingleAsset<T>(cache);
    } catch (const platform::MissingReferenceError& e) {
        platform::Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace detail_singleton

// Base of data assets of which one instance is reached through Instance(). With no loaded
// instance the read fails with a missing-reference error; with several it warns and yields none.
template <class T>
class ScriptableObjectSingleton : public platform::DataAsset {
public:
    static T* Instance() { return detail_singleton::FindSingleAsset<T>(_Instance); }
    // The same lookup for readers that must go on without the asset: logs and yields none
    // instead of failing.
    static T* TryInstance() { return detail_singleton::TryFindSingleAsset<T>(_Instance); }

protected:
    ScriptableObjectSingleton() = default;

private:
    static inline platform::Handle<T> _Instance;
};

namespace Orbek::Data {

// A second, separate copy of the data-asset singleton base; it behaves the same.
template <class T>
class ScriptableObjectSingleton : public platform::DataAsset {
public:
    static T* Instance() { return detail_singleton::FindSingleAsset<T>(_Instance); }
    static T* TryInstance() { return detail_singleton::TryFindSingleAsset<T>(_Instance); }

protected:
    ScriptableObjectSingleton() = default;

private:
    static inline platform::Handle<T> _Instance;
};

}  // namespace Orbek::Data
