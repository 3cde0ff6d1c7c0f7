/*
 * Turns four arrays of key and value pairs into hash maps and answers lookups by key from those
 * maps. Initialize has to run before the getters are of use, since the maps start empty. Later
 * changes to the arrays stay unseen until Initialize runs again. The registrations at the end give
 * the pair records and the arrays their names in the reflection layer.
 */
#include "framework/boot/AssetManager.h"

#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"

namespace {

template <class Map, class Pairs>
void Fill(Map& map, const Pairs& pairs, const char* table, const std::string& assetName) {
    for (const auto& pair : pairs) {
        // emplace leaves an existing entry alone and reports false, so with ("a", X) followed by
        // ("a", Y) the map keeps X and Y is only logged.
        if (!map.emplace(pair.key, pair.value).second) {
            platform::Log::Error("AssetManager " + assetName + ": duplicate key \"" + pair.key + "\" in " + table +
                                 "; the first entry is kept");
        }
    }
}

template <class T, class Map>
T* Lookup(const Map& map, std::string_view key) {
    // The maps are keyed by std::string with the default hash, so the view has to be copied into a
    // string before find.
    auto it = map.find(std::string(key));
    // Null has two causes that callers cannot tell apart: the key is absent, or its handle no
    // longer leads to an object.
    return it == map.end() ? nullptr : it->second.Get();
}

}  // namespace

void AssetManager::Initialize() {
    // Without the clearing, a second call would report the old keys as duplicates and keep their
    // old values.
    sprites.clear();
    gameObjects.clear();
    materials.clear();
    textures.clear();
    Fill(sprites, spriteData, "spriteData", GetName());
    Fill(gameObjects, prefabData, "prefabData", GetName());
    Fill(materials, materialData, "materialData", GetName());
    Fill(textures, textureData, "textureData", GetName());
}

platform::Sprite* AssetManager::GetSprite(std::string_view key) const { return Lookup<platform::Sprite>(sprites, key); }
platform::Template* AssetManager::GetPrefab(std::string_view key) const {
    return Lookup<platform::Template>(gameObjects, key);
}
platform::Material* AssetManager::GetMaterial(std::string_view key) const {
    return Lookup<platform::Material>(materials, key);
}
platform::Texture* AssetManager::GetTexture2D(std::string_view key) const {
    return Lookup<platform::Texture>(textures, key);
}

// Each pair alias is a different instantiation of DictionaryData, so each one needs its own
// registration and its own name.
STRONDEL_REGISTER(AssetManager::SpritePair, "SpriteDictionaryData", platform::TypeKind::Record)
    .Field("key", &AssetManager::SpritePair::key)
    .Field("value", &AssetManager::SpritePair::value);
STRONDEL_REGISTER(AssetManager::PrefabPair, "PrefabDictionaryData", platform::TypeKind::Record)
    .Field("key", &AssetManager::PrefabPair::key)
    .Field("value", &AssetManager::PrefabPair::value);
STRONDEL_REGISTER(AssetManager::MaterialPair, "MaterialDictionaryData", platform::TypeKind::Record)
    .Field("key", &AssetManager::MaterialPair::key)
    .Field("value", &AssetManager::MaterialPair::value);
STRONDEL_REGISTER(AssetManager::TexturePair, "TextureDictionaryData", platform::TypeKind::Record)
    .Field("key", &AssetManager::TexturePair::key)
    .Field("value", &AssetManager::TexturePair::value);

STRONDEL_REGISTER(AssetManager, "AssetManager", platform::TypeKind::DataAsset)
    .Field("spriteData", &AssetManager::spriteData)
    .Field("prefabData", &AssetManager::prefabData)
    .Field("materialData", &AssetManager::materialData)
    .Field("textureData", &AssetManager::textureData)
    .Method("Initialize", &AssetManager::Initialize);
