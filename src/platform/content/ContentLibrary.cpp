/*
 * Turns a content folder into templates, data assets and parsed scene trees, and finds them again
 * by path. Load scans the subfolders, reports what is wrong to a ContentCheck and carries on with
 * the rest, so one run can show many problems. Verify comes after it and builds the loaded trees
 * in a hidden scene, which brings out problems that show only on building. Sprites and sounds are
 * instead created at the first request. The objects are held by unique_ptr, so pointers and
 * references handed out stay good while the containers grow, until the library is destroyed.
 */
#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/content/AudioClip.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentValidators.h"
#include "platform/content/JsonView.h"
#include "platform/content/Sprite.h"
#include "platform/content/internal/ContentDocument.h"
#include "platform/content/internal/PathStem.h"
#include "platform/loop/Engine.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/scenes/Template.h"
#include "platform/scenes/internal/ObjectTree.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Not owned. The destructor clears it when it still points at the library being destroyed.
ContentLibrary* g_current = nullptr;
constexpr const char* kResourcesPrefix = "resources/";

struct SourceFile {
    std::string relative;  // "assets/GameParameters.json"
    std::string path;      // "GameParameters" (relative to its folder, no extension); empty for a non-.json entry
    fs::path absolute;
    std::string problem;  // why the entry cannot be read as a content file; empty when it can
    std::string order;    // the sort key: the path, or for other entries their place in the folder
};

// The comparison is case-sensitive, so "A.JSON" is not content. Nor is a file called just ".json":
// the standard treats a name with only a leading dot as having no extension.
bool IsJsonName(const fs::path& name) { return name.extension() == ".json"; }

// The .json files under root/folder, in path order, read through links to files. Links to
// folders are not followed (no loops); what looks like a content file but cannot be one (a
// folder, a device, a link that leads nowhere or round in a circle) comes back with the reason,
// and so does a link to a folder, so nothing is left out without a word.
std::vector<SourceFile> JsonFiles(const fs::path& root, const std::string& folder) {
    std::vector<SourceFile> out;
    const fs::path top = root / folder;
    std::error_code ec;
    const fs::file_status topStatus = fs::status(top, ec);
    // A missing folder is no problem, just an empty list: content need not have all the kinds.
    if (!fs::exists(topStatus)) return out;
    if (!fs::is_directory(topStatus)) {
        out.push_back(SourceFile{folder, "", top, "not a folder", folder});
        return out;
    }
    auto add = [&out](const std::string& relative, const std::string& inFolder, const fs::path& absolute,
                      std::string problem) {
        SourceFile f;
        f.relative = relative;
        f.absolute = absolute;
        // The 5 is the length of ".json": "ui/Menu.json" gives the path "ui/Menu". Entries without
        // a path are recognised later by its being empty.
        if (IsJsonName(absolute.filename())) f.path = inFolder.substr(0, inFolder.size() - 5);
        f.order = f.path.empty() ? inFolder : f.path;
        f.problem = std::move(problem);
        out.push_back(std::move(f));
    };
    // Folders still to list: (absolute, relative to `top`).
    std::vector<std::pair<fs::path, std::string>> pending{{top, ""}};
    while (!pending.empty()) {
        // Moved out before the pop, because the loop below appends to `pending` and a reference
        // into it would not survive.
        auto [dir, inDir] = std::move(pending.back());
        pending.pop_back();
        const std::string relativeDir = inDir.empty() ? folder : folder + "/" + inDir;
        fs::directory_iterator it(dir, ec);
        if (ec) {
            add(relativeDir, "", dir, "cannot be listed: " + ec.message());
            continue;
        }
        // A failing increment turns the iterator into the end iterator, so the loop stops and the
        // test after it reports the partial listing. The calls inside use error codes of their own
        // to leave `ec` for that test.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            const fs::path absolute = it->path();
            const std::string name = absolute.filename().string();
            const std::string inFolder = inDir.empty() ? name : inDir + "/" + name;
            const std::string relative = folder + "/" + inFolder;
            const bool json = IsJsonName(absolute.filename());
            std::error_code linkEc;
            // symlink_status looks at the link itself while status follows it. Both are needed to
            // tell a folder from a link to one.
            const bool link = fs::is_symlink(it->symlink_status(linkEc));
            std::error_code statusEc;
            const fs::file_status status = fs::status(absolute, statusEc);
            // A circular link arrives here as an error and a dangling one as a missing target.
            // Other entries that cannot be examined are passed over unless they are named like
            // content.
            if (statusEc || !fs::exists(status)) {
                if (json || link) {
                    add(relative, inFolder, absolute,
                        "cannot be read: " + (statusEc ? statusEc.message() : std::string("it leads nowhere")));
                }
            } else if (fs::is_directory(status)) {
                if (link) {
                    add(relative, inFolder, absolute,
                        "a link to a folder: content folders are read without following links to folders");
                } else {
                    // Reported but still descended into, so the files inside load as usual.
                    if (json) add(relative, inFolder, absolute, "a folder named like a content file");
                    pending.emplace_back(absolute, inFolder);
                }
            } else if (!fs::is_regular_file(status)) {
                if (json) add(relative, inFolder, absolute, "not a regular file (a device, a pipe or a socket)");
            } else if (json) {
                add(relative, inFolder, absolute, "");
            }
        }
        if (ec) add(relativeDir, "", dir, "cannot be listed completely: " + ec.message());
    }
    // Directory listing order is unspecified, so sorting makes loads repeatable. The extension is
    // left out of the key: "a" comes before "a-b", though "a-b.json" would sort before "a.json".
    std::sort(out.begin(), out.end(), [](const SourceFile& a, const SourceFile& b) { return a.order < b.order; });
    return out;
}

// An empty file counts as read: inserting nothing sets the fail bit of `text`, not of `in`. Binary
// mode keeps line endings as they are on disk.
bool ReadText(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return static_cast<bool>(in) || in.eof();
}

// The cast is unchecked, so the Json alias must stay the same type as the one ContentDocument
// stores. The reference points into the document and is good only as long as it is.
const Json& Native(const ContentDocument& document) { return *static_cast<const Json*>(document.root().native()); }

}  // namespace

// assets owns the entries; assetsByPath, assetList and entryOf are views of them. Entries are
// allocated one by one so that those raw pointers survive growth of the vector. The maps use
// std::less<> so that a string_view can be looked up without building a string.
struct ContentLibrary::Impl {
    struct AssetEntry {
        std::string path;
        std::string file;  // display name
        const TypeInfo* type = nullptr;
        // Kept after parsing because the fields are read in a later pass, when the other assets
        // exist.
        ContentDocument document;
        std::unique_ptr<DataAsset> asset;
    };
    struct SceneEntry {
        std::string path;  // "scenes/Level01"
        std::string name;  // "Level01"
        std::string file;
        std::unique_ptr<ObjectTree> tree;
    };

    fs::path root;
    std::string rootText;
    std::string displayRoot;
    std::vector<std::unique_ptr<AssetEntry>> assets;
    std::map<std::string, AssetEntry*, std::less<>> assetsByPath;
    std::vector<DataAsset*> assetList;
    std::unordered_map<const DataAsset*, const AssetEntry*> entryOf;
    // Being listed here does not mean being absent: an asset with a bad field is in assetsByPath
    // too.
    std::set<std::string, std::less<>> brokenAssets;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::set<std::string, std::less<>> brokenTemplates;
    std::vector<SceneEntry> scenes;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> sounds;
    bool loaded = false;

    void LoadTemplates(ContentLibrary& self, ContentCheck& check);
    void LoadAssets(ContentCheck& check);
    void ReadAssetFields(ContentLibrary& self, ContentCheck& check);
    void LoadScenes(ContentLibrary& self, ContentCheck& check);
};

ContentLibrary::ContentLibrary(std::string rootDir, std::string shownRoot) : impl_(std::make_unique<Impl>()) {
    impl_->rootText = std::move(rootDir);
    impl_->root = fs::path(impl_->rootText);
    fs::path trimmed = impl_->root;
    while (!trimmed.empty() && trimmed.filename().empty()) trimmed = trimmed.parent_path();
    // Messages show only the last folder: "/game/content/" reads as "content". A name that would
    // be empty or "." says nothing, so the root is then shown as it was given.
    impl_->displayRoot = trimmed.filename().generic_string();
    if (impl_->displayRoot.empty() || impl_->displayRoot == ".") impl_->displayRoot = impl_->rootText;
    if (!shownRoot.empty()) {
        // "/abs/badcontent/" reads "/abs/badcontent/assets/..."; a lone "/" stays.
        while (shownRoot.size() > 1 && shownRoot.back() == '/') shownRoot.pop_back();
        // DisplayName adds a slash itself, so "/" is stored as empty to give "/assets/..." and not
        // "//assets/...".
        impl_->displayRoot = shownRoot == "/" ? std::string() : std::move(shownRoot);
    }
}

// The assets are cleared by hand because members are destroyed in reverse order of declaration,
// which would take the sounds, sprites and templates first.
ContentLibrary::~ContentLibrary() {
    if (g_current == this) g_current = nullptr;
    // Assets may hold each other by handle only; templates and sprites go after the assets.
    impl_->assets.clear();
}

const std::string& ContentLibrary::root() const { return impl_->rootText; }

std::string ContentLibrary::DisplayName(const std::string& relativeFile) const {
    return impl_->displayRoot + "/" + relativeFile;
}

ContentLibrary* ContentLibrary::Current() { return g_current; }
void ContentLibrary::SetCurrent(ContentLibrary* library) { g_current = library; }

// A missing folder is reported before the library counts as loaded, so Load can be called again
// once the folder exists. After that a second call only reports a problem and changes nothing.
void ContentLibrary::Load(ContentCheck& check) {
    if (!check.content()) check.SetContent(this);
    std::error_code ec;
    if (!fs::is_directory(impl_->root, ec)) {
        check.Report(impl_->rootText, "", "content folder not found");
        return;
    }
    if (impl_->loaded) {
        check.Report(impl_->rootText, "", "content is loaded once");
        return;
    }
    impl_->loaded = true;
    // Templates and asset objects exist before any field is read, so references between them
    // (cycles included) resolve.
    impl_->LoadTemplates(*this, check);
    impl_->LoadAssets(check);
    impl_->ReadAssetFields(*this, check);
    impl_->LoadScenes(*this, check);
    // Runs after everything is loaded, in asset path order, and also for assets whose fields had
    // problems. An exception is logged and not added to the check, so one failing asset neither
    // stops the others nor makes LoadOrThrow throw.
    for (DataAsset* asset : impl_->assetList) {
        try {
            asset->OnAssetEnable();
        } catch (const std::exception& e) {
            Log::Exception(asset->ToString() + ".OnAssetEnable", e);
        }
    }
}

// Only the first problem reaches the caller, but loading has run to its end by then and the
// library keeps what it could load.
void ContentLibrary::LoadOrThrow() {
    ContentCheck check(this);
    Load(check);
    if (!check.ok()) {
        const auto& first = check.problems().front();
        throw ContentError(first.file, first.jsonPath, first.message);
    }
}

void ContentLibrary::Impl::LoadTemplates(ContentLibrary& self, ContentCheck& check) {
    for (const SourceFile& f : JsonFiles(root, "templates")) {
        const std::string file = self.DisplayName(f.relative);
        if (!f.problem.empty()) {
            check.Report(file, "", f.problem);
            if (!f.path.empty()) brokenTemplates.insert(f.path);
            continue;
        }
        std::string text;
        if (!ReadText(f.absolute, text)) {
            check.Report(file, "", "cannot be read");
            brokenTemplates.insert(f.path);
            continue;
        }
        // Parse can report problems and still return a tree. Comparing the counts catches that
        // case: the template is marked broken, yet it is stored and can be found, so references to
        // it still resolve.
        const std::size_t before = check.problems().size();
        std::unique_ptr<ObjectTree> tree = ObjectTree::Parse(ObjectTree::Kind::Template, file, text, &check);
        if (!tree || check.problems().size() != before) brokenTemplates.insert(f.path);
        if (!tree) continue;
        templates.emplace(f.path, std::make_unique<Template>(f.path, std::move(tree), self));
    }
}

// First of two passes: checks each file's outer shape and creates the asset with its default
// values. ReadAssetFields fills them in once the assets can be found by path.
void ContentLibrary::Impl::LoadAssets(ContentCheck& check) {
    std::vector<std::pair<SourceFile, std::string>> files;  // with the asset path
    for (SourceFile& f : JsonFiles(root, "assets")) files.emplace_back(f, f.path);
    for (SourceFile& f : JsonFiles(root, "resources")) {
        // Built before `f` is moved from. The prefix keeps the two folders apart:
        // "assets/Speed.json" is "Speed" and "resources/Speed.json" is "resources/Speed".
        std::string assetPath = f.path.empty() ? std::string() : kResourcesPrefix + f.path;
        files.emplace_back(std::move(f), std::move(assetPath));
    }
    // One order for everything: the asset list, field reading and OnAssetEnable go by asset path.
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return (a.second.empty() ? a.first.relative : a.second) < (b.second.empty() ? b.first.relative : b.second);
    });
    for (auto& [f, assetPath] : files) {
        const std::string file = displayRoot + "/" + f.relative;
        // Marks the path as well as reporting. When a path is used twice this also marks the asset
        // that was loaded first, since the path no longer names one file.
        auto fail = [&](const std::string& jsonPath, const std::string& message) {
            check.Report(file, jsonPath, message);
            if (!assetPath.empty()) brokenAssets.insert(assetPath);
        };
        if (!f.problem.empty()) {
            fail("", f.problem);
            continue;
        }
        // Possible because "assets/resources/X.json" and "resources/X.json" both give
        // "resources/X". Only loaded assets are in the map, so if the first file failed the second
        // takes the path, which stays marked as broken.
        if (assetsByPath.count(assetPath)) {
            fail("", "the asset path '" + assetPath + "' is used twice");
            continue;
        }
        auto entry = std::make_unique<AssetEntry>();
        entry->path = assetPath;
        entry->file = file;
        std::string text;
        if (!ReadText(f.absolute, text)) {
            fail("", "cannot be read");
            continue;
        }
        try {
            entry->document = ContentDocument::Parse(file, text);
        } catch (const ContentError& e) {
            // The parts are passed on rather than what(), which already holds the file name and
            // would show it twice.
            fail(e.jsonPath(), e.message());
            continue;
        }
        const Json& doc = Native(entry->document);
        if (!doc.is_object()) {
            fail("$", std::string("expected an object {\"type\": ..., \"fields\": {...}}, got ") +
                          JsonView::FromNative(&doc).KindName());
            continue;
        }
        bool bad = false;
        // An unknown key is reported without marking the asset broken, and loading goes on.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "type" && it.key() != "fields") {
                check.Report(file, "$." + it.key(), "unknown key '" + it.key() + "' (a data asset has type, fields)");
            }
        }
        // contains must come first: reading a missing key through [] on a const JSON object is not
        // allowed.
        if (!doc.contains("type") || !doc["type"].is_string()) {
            fail("$.type", doc.contains("type") ? std::string("expected a type name, got ") +
                                                      JsonView::FromNative(&doc["type"]).KindName()
                                                : "missing: a data asset names its type");
            continue;
        }
        const std::string typeName = doc["type"].get<std::string>();
        entry->type = TypeRegistry::Find(typeName);
        // The order matters, as each test relies on the one before: the type exists, it is a data
        // asset type, and an instance can be made. The last test also stores the instance in the
        // entry.
        if (!entry->type) {
            fail("$.type", "unknown type '" + typeName + "'");
            bad = true;
        } else if (entry->type->kind() != TypeKind::DataAsset) {
            fail("$.type",
                 "'" + typeName + "' is a " + TypeInfo::KindName(entry->type->kind()) + " type, not a data asset type");
            bad = true;
        } else if (!(entry->asset = entry->type->CreateAsset())) {
            fail("$.type", "'" + typeName + "' cannot be created from content");
            bad = true;
        }
        // Checked even when the type was bad, so both mistakes show in one run. With a good type
        // the asset is still registered and keeps its defaults, because ReadAssetFields skips
        // fields that are not an object.
        if (doc.contains("fields") && !doc["fields"].is_object()) {
            check.Report(
                file, "$.fields",
                std::string("expected an object of fields, got ") + JsonView::FromNative(&doc["fields"]).KindName());
        }
        if (bad) continue;
        entry->asset->SetName(PathStem(assetPath));
        // The views take the raw pointers before the entry is moved into assets. Moving the
        // unique_ptr does not move the entry, so they stay valid.
        assetsByPath.emplace(assetPath, entry.get());
        assetList.push_back(entry->asset.get());
        entryOf.emplace(entry->asset.get(), entry.get());
        assets.push_back(std::move(entry));
    }
}

// Second pass, run after the templates and asset objects exist. Two assets can therefore refer to
// each other, whichever is read first.
void ContentLibrary::Impl::ReadAssetFields(ContentLibrary& self, ContentCheck& check) {
    for (auto& entry : assets) {
        const Json& doc = Native(entry->document);
        if (!doc.contains("fields") || !doc["fields"].is_object()) continue;
        ContentReader reader(entry->file, &self);
        reader.SetSink(&check);
        ContentReader::Scope scope(reader, "fields");
        // Field problems go to the check, not to an exception, so a grown count is the sign that
        // this asset is broken. It keeps its place in the lookups.
        const std::size_t before = check.problems().size();
        entry->type->ReadFields(entry->type->Cast(*entry->asset), JsonView::FromNative(&doc["fields"]), reader);
        if (check.problems().size() != before) brokenAssets.insert(entry->path);
    }
}

// Keeps parsed trees only; no scene objects are created here. A tree that came back with problems
// is kept too.
void ContentLibrary::Impl::LoadScenes(ContentLibrary& self, ContentCheck& check) {
    std::map<std::string, std::string> fileByName;
    for (const SourceFile& f : JsonFiles(root, "scenes")) {
        const std::string file = self.DisplayName(f.relative);
        if (!f.problem.empty()) {
            check.Report(file, "", f.problem);
            continue;
        }
        std::string text;
        if (!ReadText(f.absolute, text)) {
            check.Report(file, "", "cannot be read");
            continue;
        }
        std::unique_ptr<ObjectTree> tree = ObjectTree::Parse(ObjectTree::Kind::Scene, file, text, &check);
        if (!tree) continue;
        SceneEntry entry;
        entry.path = "scenes/" + f.path;
        entry.name = PathStem(f.path);
        entry.file = file;
        entry.tree = std::move(tree);
        // emplace leaves the first file in place, so the message can name it. The later scene is
        // still added: its path finds it, while the shared name finds the first one.
        if (auto [it, inserted] = fileByName.emplace(entry.name, file); !inserted) {
            check.Report(file, "", "the scene name '" + entry.name + "' is also used by " + it->second);
        }
        scenes.push_back(std::move(entry));
    }
}

// Works on what Load left behind, so before Load there are no trees to build. It throws when no
// Engine runs, because the trial builds need its scene manager.
void ContentLibrary::Verify(ContentCheck& check) {
    if (!check.content()) check.SetContent(this);
    Engine* engine = Engine::Current();
    if (!engine) throw PlatformError("Checking content needs a running Engine");
    for (const std::string& problem : TypeRegistry::Problems()) check.Report("type registry", "", problem);

    // Trial builds go into a scene that no query sees, inactive, so no game callback runs.
    Scene& scratch = engine->scenes().CreateHiddenScene("scenes/__ContentCheck");
    auto trial = [&](const ObjectTree& tree, bool isScene) {
        // Every root is built under one inactive holder, so one destroy takes the whole build
        // away: the time stays in proportion to the number of objects.
        SceneObject& holder = SceneObject::Create("__ContentCheck", &scratch);
        holder.SetActive(false);
        // Held by handle because the holder may be gone after the build; it is tested before the
        // scene checks and again before the destroy.
        const Handle<SceneObject> held(holder);
        ObjectTree::Placement placement;
        placement.container = &holder.transform();
        try {
            tree.Build(scratch, *this, placement, false, &check);
            if (isScene && held) ContentValidators::RunSceneChecks(check, tree.file(), *held);
        } catch (const ContentError& error) {
            check.Report(error);
        } catch (const std::exception& error) {
            check.Report(tree.file(), "", std::string("building it failed: ") + error.what());
        }
        // Reached after a caught exception as well, so a half-built tree does not linger beside
        // the next trial.
        if (held) engine->DestroyImmediate(*held);
    };
    for (auto& [path, t] : impl_->templates) {
        // Templates already known to be broken are skipped, which avoids reporting the same
        // mistakes again in another form.
        if (!impl_->brokenTemplates.count(path)) trial(t->tree(), false);
    }
    for (const auto& scene : impl_->scenes) trial(*scene.tree, true);
    engine->scenes().UnloadSceneImmediate(scratch);

    // The scratch scene is unloaded by now, so these validators run without the trial objects.
    ContentValidators::RunAll(check);
}

// May return an asset whose fields had problems; IsBrokenAsset tells the difference. Null when no
// asset was created for the path.
DataAsset* ContentLibrary::FindAsset(std::string_view path) const {
    auto it = impl_->assetsByPath.find(path);
    return it == impl_->assetsByPath.end() ? nullptr : it->second->asset.get();
}

const std::vector<DataAsset*>& ContentLibrary::assets() const { return impl_->assetList; }

std::vector<DataAsset*> ContentLibrary::ResourcesIn(std::string_view folder) const {
    // Trailing slashes are dropped and one is put back, so "Levels" and "Levels/" both give
    // "resources/Levels/". The closing slash keeps "resources/Levels2/A" out. An empty folder
    // gives "resources/" and so matches everything there.
    std::string prefix = kResourcesPrefix + std::string(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    prefix += '/';
    std::vector<DataAsset*> out;
    // Subfolders are included, and the result is in asset path order because the assets were
    // loaded in that order.
    for (const auto& entry : impl_->assets) {
        if (entry->path.compare(0, prefix.size(), prefix) == 0) out.push_back(entry->asset.get());
    }
    return out;
}

// Goes by the object's address, so an asset that this library did not load gives an empty string.
std::string ContentLibrary::PathOf(const DataAsset& asset) const {
    auto it = impl_->entryOf.find(&asset);
    return it == impl_->entryOf.end() ? std::string() : it->second->path;
}

std::string ContentLibrary::FileOf(const DataAsset& asset) const {
    auto it = impl_->entryOf.find(&asset);
    return it == impl_->entryOf.end() ? std::string() : it->second->file;
}

Template* ContentLibrary::FindTemplate(std::string_view path) const {
    auto it = impl_->templates.find(path);
    return it == impl_->templates.end() ? nullptr : it->second.get();
}

std::vector<Template*> ContentLibrary::templates() const {
    std::vector<Template*> out;
    for (const auto& [path, t] : impl_->templates) out.push_back(t.get());
    return out;
}

// All paths are tried before any name, so a full path is not shadowed by an earlier scene whose
// name matches. Among equal names the first in path order wins. scenePath is written only on
// success.
const ObjectTree* ContentLibrary::FindScene(std::string_view nameOrPath, std::string* scenePath) const {
    const Impl::SceneEntry* found = nullptr;
    for (const auto& scene : impl_->scenes) {
        if (scene.path == nameOrPath) {
            found = &scene;
            break;
        }
    }
    if (!found) {
        for (const auto& scene : impl_->scenes) {
            if (scene.name == nameOrPath) {
                found = &scene;
                break;
            }
        }
    }
    if (!found) return nullptr;
    if (scenePath) *scenePath = found->path;
    return found->tree.get();
}

std::vector<std::string> ContentLibrary::ScenePaths() const {
    std::vector<std::string> out;
    for (const auto& scene : impl_->scenes) out.push_back(scene.path);
    return out;
}

// Does not look at the disk: a path without a picture also gets an object, and asking again
// returns the same one. The reference stays good as more sprites are added.
Sprite& ContentLibrary::GetSprite(std::string_view path) {
    auto it = impl_->sprites.find(path);
    if (it == impl_->sprites.end()) {
        const std::string file = (impl_->root / "sprites" / (std::string(path) + ".png")).string();
        it = impl_->sprites.emplace(std::string(path), std::make_unique<Sprite>(std::string(path), file)).first;
    }
    return *it->second;
}

// Works like GetSprite, with a cache of its own, so a sound and a sprite may share a path.
AudioClip& ContentLibrary::GetSound(std::string_view path) {
    auto it = impl_->sounds.find(path);
    if (it == impl_->sounds.end()) {
        const std::string file = (impl_->root / "sounds" / (std::string(path) + ".wav")).string();
        it = impl_->sounds.emplace(std::string(path), std::make_unique<AudioClip>(std::string(path), file)).first;
    }
    return *it->second;
}

// False means only that no problem was recorded: a path that was never loaded gives false too.
bool ContentLibrary::IsBrokenAsset(std::string_view path) const { return impl_->brokenAssets.count(path) > 0; }
bool ContentLibrary::IsBrokenTemplate(std::string_view path) const { return impl_->brokenTemplates.count(path) > 0; }

}  // namespace platform
