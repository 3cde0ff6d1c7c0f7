#pragma once

#include <string>

#include "platform/base/Log.h"
#include "platform/base/PlatformError.h"
#include "platform/content/DataAsset.h"
#include "platform/objects/Handle.h"

namespace detail_singleton {

// The data-asset singleton; `Copy` keeps the two public copies separate types with separate
// instances.
template <class T, class Copy>
class AssetSingleton : public platform::DataAsset {
public:
    // The one loaded asset of type T. With none the read fails with a missing-reference error;
    // with several it warns and yields none (the listing is repeated at the next read).
    static T* Instance() {
        if (T* cached = _Instance.Get()) return cached;
        const auto all = platform::DataAsset::FindAll<T>();
        if (all.empty()) {
            throw platform::MissingReferenceError("No valid Instances of (" + platform::Object::TypeNameOf<T>() + ")");
        }
        if (all.size() > 1) {
            platform::Log::Warning("There are more than 1(" + std::to_string(all.size()) + ") instances of " +
                                   platform::Object::TypeNameOf<T>() + "...");
            return nullptr;
        }
        _Instance = all.front();
        return all.front();
    }

    // The same lookup for readers that must go on without the asset: logs and yields none
    // instead of failing.
    static T* TryInstance() {
        try {
            return Instance();
        } catch (const platform::MissingReferenceError& e) {
            platform::Log::Error(e.what());
            return nullptr;
        }
    }

protected:
    AssetSingleton() = default;

private:
    static inline platform::Handle<T> _Instance;
};

struct GlobalCopy {};
struct DataCopy {};

}  // namespace detail_singleton

// Base of data assets of which one instance is reached through Instance().
template <class T>
class ScriptableObjectSingleton : public detail_singleton::AssetSingleton<T, detail_singleton::GlobalCopy> {
protected:
    ScriptableObjectSingleton() = default;
};

namespace Orbek::Data {

// A second, separate copy of the data-asset singleton base; it behaves the same.
template <class T>
class ScriptableObjectSingleton : public ::detail_singleton::AssetSingleton<T, ::detail_singleton::DataCopy> {
protected:
    ScriptableObjectSingleton() = default;
};

}  // namespace Orbek::Data
