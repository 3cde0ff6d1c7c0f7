#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/DataAsset.h"

namespace platform {

class AudioClip;
class ContentCheck;
class ObjectTree;
class Sprite;
class Template;

// All the game's content, read from one folder (see content/README.md):
//   assets/<path>.json      data assets, {"type": ..., "fields": {...}}; asset path "<path>"
//   resources/<path>.json   data assets of the resources folders; asset path "resources/<path>"
//   templates/<path>.json   templates, {"root": {...}}; template path "<path>"
//   scenes/<path>.json      scenes, {"objects": [...]}; scene path "scenes/<path>", name = file stem
// Data assets are made once, at load, and live as long as the library; references between them
// resolve (cycles included) before OnAssetEnable runs on each.
class ContentLibrary {
public:
    // `shownRoot` is how messages name the folder (as the user gave it); empty: by its last part,
    // so the game's own folder reads "content" wherever it lies.
    explicit ContentLibrary(std::string rootDir, std::string shownRoot = {});
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::string& root() const;
    // The name of a content file in messages: "content/assets/GameParameters.json".
    std::string DisplayName(const std::string& relativeFile) const;

    // Reads every content file. Each problem goes to `check`; a faulty file is left out.
    void Load(ContentCheck& check);
    // Reads every content file and throws the first problem as ContentError.
    void LoadOrThrow();
    // Builds every template and scene once, inactive and out of sight of every query, to check
    // fields and references, reports registration mistakes, and runs the registered validators.
    // Needs a running Engine.
    void Verify(ContentCheck& check);

    // Data assets.
    DataAsset* FindAsset(std::string_view path) const;
    template <class T>
    T* GetAsset(std::string_view path) const {
        return dynamic_cast<T*>(FindAsset(path));
    }
    // Every loaded asset, in path order.
    const std::vector<DataAsset*>& assets() const;
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (DataAsset* asset : assets()) {
            if (auto* t = dynamic_cast<T*>(asset)) out.push_back(t);
        }
        return out;
    }
    // The assets of a resources folder ("Managers": content/resources/Managers/, subfolders included).
    std::vector<DataAsset*> ResourcesIn(std::string_view folder) const;
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder) const {
        std::vector<T*> out;
        for (DataAsset* asset : ResourcesIn(folder)) {
            if (auto* t = dynamic_cast<T*>(asset)) out.push_back(t);
        }
        return out;
    }
    // The asset path of a loaded asset and the display name of its file (empty when not ours).
    std::string PathOf(const DataAsset& asset) const;
    std::string FileOf(const DataAsset& asset) const;

    // Templates, by path.
    Template* FindTemplate(std::string_view path) const;
    std::vector<Template*> templates() const;

    // Scenes, by path ("scenes/Level01") or by name ("Level01"). Null when unknown.
    const ObjectTree* FindScene(std::string_view nameOrPath, std::string* scenePath = nullptr) const;
    std::vector<std::string> ScenePaths() const;

    // Sprites and sounds by content path; one object per path, made on first use.
    Sprite& GetSprite(std::string_view path);
    AudioClip& GetSound(std::string_view path);

    // Files that failed to load, so references to them are not reported a second time.
    bool IsBrokenAsset(std::string_view path) const;
    bool IsBrokenTemplate(std::string_view path) const;

    // The content of this run (set by the app and the tests). May be null.
    static ContentLibrary* Current();
    static void SetCurrent(ContentLibrary* library);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
