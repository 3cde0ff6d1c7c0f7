#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/variables/DictionaryData.h"
#include "platform/content/DataAsset.h"
#include "platform/content/Material.h"
#include "platform/content/Sprite.h"
#include "platform/content/Texture.h"
#include "platform/objects/Handle.h"
#include "platform/scenes/Template.h"

// Named sprites, templates, materials and textures.
class AssetManager : public platform::DataAsset {
public:
    using SpritePair = Orbek::Data::DictionaryData<platform::Handle<platform::Sprite>>;
    using PrefabPair = Orbek::Data::DictionaryData<platform::Handle<platform::Template>>;
    using MaterialPair = Orbek::Data::DictionaryData<platform::Handle<platform::Material>>;
    using TexturePair = Orbek::Data::DictionaryData<platform::Handle<platform::Texture>>;

    std::vector<SpritePair> spriteData;
    std::vector<PrefabPair> prefabData;
    std::vector<MaterialPair> materialData;
    std::vector<TexturePair> textureData;
    std::unordered_map<std::string, platform::Handle<platform::Sprite>> sprites;
    std::unordered_map<std::string, platform::Handle<platform::Template>> gameObjects;
    std::unordered_map<std::string, platform::Handle<platform::Material>> materials;
    std::unordered_map<std::string, platform::Handle<platform::Texture>> textures;

    // Fills the four tables in array order. A key given twice in one array is an authoring slip:
    // it is logged with the table and key, the first entry is kept, and start-up goes on.
    void Initialize();

    // Each yields none when the key is absent.
    platform::Sprite* GetSprite(std::string_view key) const;
    platform::Template* GetPrefab(std::string_view key) const;
    platform::Material* GetMaterial(std::string_view key) const;
    platform::Texture* GetTexture2D(std::string_view key) const;
};
