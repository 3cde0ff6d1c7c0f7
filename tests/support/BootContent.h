/*
 * Writes the JSON files of a game that can boot in a test, but does not load them, so a caller can
 * add or rewrite files first. WriteLevelFlowContent does so: it writes the level loader scene
 * again, with a loader component in it. Scene objects are joined by id and assets by path, so a
 * renamed file or id has to be changed wherever it is referred to.
 */
#pragma once

#include "support/TempContent.h"

namespace testsupport {

// A minimal bootable game: the boot scene, the manager scene with the main manager and every
// manager it starts, the editor settings in the resources folder, and an empty level loader scene.
inline void WriteBootContent(TempContent& content) {
    // Content under resources is referred to with that folder in its path, while a file under
    // assets goes by its bare name, such as "Currencies".
    content.Write("resources/Managers/EditorGameSettings.json",
                  R"({"type": "EditorGameSettings", "fields": {"failPanelAppearTime": 1.5}})");
    content.Write("assets/Assets.json", R"({"type": "AssetManager", "fields": {}})");
    content.Write("assets/Currencies.json", R"({"type": "CurrencyManager", "fields": {}})");
    content.Write("assets/Settings.json", R"({"type": "SettingsManager", "fields": {}})");
    content.Write("assets/Shop.json", R"({"type": "ShopManager", "fields": {}})");
    content.Write("assets/Pools.json", R"({"type": "ScriptablePooling", "fields": {"poolObjects": []}})");
    // A ref gives the id of an object in this scene and the component wanted on it. Refs may point
    // forward: main comes first but names game, sdk, pools and audio further down. The pools
    // object names itself, using its own Transform as the parent.
    content.Write("scenes/ManagerScene.json", R"({"objects": [
        {"id": "main", "name": "MainManager", "components": [
            {"type": "MainManager", "fields": {
                "editorGameSettings": {"asset": "resources/Managers/EditorGameSettings"},
                "gameManager": {"ref": "game", "component": "GameManager"},
                "currencyManager": {"asset": "Currencies"},
                "assetManager": {"asset": "Assets"},
                "shopManager": {"asset": "Shop"},
                "sdkManager": {"ref": "sdk", "component": "SDKManager"},
                "settingsManager": {"asset": "Settings"},
                "poolingManager": {"ref": "pools", "component": "PoolingManager"},
                "audioManager": {"ref": "audio", "component": "AudioManager"}}}]},
        {"id": "menu", "name": "Menus", "components": [{"type": "MenuManager"}]},
        {"id": "game", "name": "Game", "components": [{"type": "GameManager"}]},
        {"id": "sdk", "name": "SDK", "components": [{"type": "SDKManager"}]},
        {"id": "pools", "name": "Pools", "components": [{"type": "PoolingManager",
            "fields": {"poolParent": {"ref": "pools", "component": "Transform"},
                       "poolingData": {"asset": "Pools"}}}]},
        {"id": "audio", "name": "Audio", "components": [{"type": "AudioManager"}]}
    ]})");
    content.Write("scenes/LevelLoaderScene.json", R"({"objects": [{"name": "LevelLoader"}]})");
    // Despite its name, this is the boot scene, and its one object carries a SceneUnloader.
    content.Write("scenes/EmptyScene.json",
                  R"({"objects": [{"name": "Boot", "components": [{"type": "SceneUnloader"}]}]})");
}

}  // namespace testsupport
