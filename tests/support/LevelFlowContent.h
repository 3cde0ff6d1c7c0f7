#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/IntArgs.h"
#include "framework/events/LevelLoadedArgs.h"
#include "levelflow/GameManager.h"
#include "levelflow/LevelList.h"
#include "platform/loop/Time.h"
#include "support/BootContent.h"
#include "support/TestWorld.h"

namespace testsupport {

struct LevelFlowOptions {
    int levels = 4;
    int loopStartIndex = 0;
    bool shuffle = false;
    // Objects added to every level scene (JSON object texts, comma-separated).
    std::string levelObjects;
    // Further content edits, made after the level flow content is written.
    std::function<void(TempContent&)> edit;
};

inline LevelFlowOptions Levels(int levels, int loopStartIndex = 0, bool shuffle = false) {
    LevelFlowOptions options;
    options.levels = levels;
    options.loopStartIndex = loopStartIndex;
    options.shuffle = shuffle;
    return options;
}

// The boot content plus the level flow: a level manager with `levels` scene levels
// ("scenes/Level0", "scenes/Level1", ...), each scene holding an object of its own name, and the
// level loader scene with its loader.
inline void WriteLevelFlowContent(TempContent& content, const LevelFlowOptions& options) {
    WriteBootContent(content);
    std::string scenes;
    for (int i = 0; i < options.levels; ++i) {
        const std::string name = "Level" + std::to_string(i);
        if (i > 0) scenes += ", ";
        scenes += R"({"scenePath": "scenes/)" + name + R"("})";
        std::string objects = R"({"name": ")" + name + R"("})";
        if (!options.levelObjects.empty()) objects += ", " + options.levelObjects;
        content.Write("scenes/" + name + ".json", R"({"objects": [)" + objects + "]}");
    }
    content.Write("assets/LevelManager.json", R"({"type": "LevelManager", "fields": {
        "levelType": "Scene", "scenes": [)" + scenes +
                                                  R"(], "loopStartIndex": )" + std::to_string(options.loopStartIndex) +
                                                  R"(, "isRandomAfterFinish": )" +
                                                  (options.shuffle ? "true" : "false") + "}}");
    content.Write("scenes/LevelLoaderScene.json", R"({"objects": [{"name": "LevelLoader", "components": [
        {"type": "LevelLoader", "fields": {"levelManager": {"asset": "LevelManager"}}}]}]})");
}

// The level events in the order they are raised, as "LevelLoaded", "LevelStart 3" (with the
// record's level) and "LoadSceneFinish", with the game time of each.
struct LevelEvents {
    struct Entry {
        std::string what;
        float time = 0.0f;
    };
    std::vector<Entry> entries;
    std::vector<Orbek::Managers::Events::LevelLoadedArgs> loaded;

    void Loaded(Orbek::Managers::Events::EventArgs* args) {
        entries.push_back({"LevelLoaded", platform::Time::GameTime()});
        if (auto* a = dynamic_cast<Orbek::Managers::Events::LevelLoadedArgs*>(args)) loaded.push_back(*a);
    }
    void Started(Orbek::Managers::Events::EventArgs* args) {
        auto* a = dynamic_cast<Orbek::Managers::Events::IntArgs*>(args);
        entries.push_back(
            {"LevelStart " + (a ? std::to_string(a->value) : std::string("?")), platform::Time::GameTime()});
    }
    void Finished(Orbek::Managers::Events::EventArgs*) {
        entries.push_back({"LoadSceneFinish", platform::Time::GameTime()});
    }
    std::size_t Count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& e : entries) n += e.what.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.what);
        return out;
    }

    // Listens on the main manager's bus. The game manager raises LevelStart from inside its own
    // LevelLoaded listener, so ours is put just before it to see the two in the order raised.
    void Hook() {
        using Orbek::Managers::Events::Listener;
        auto* main = Orbek::Managers::MainManager::Existing();
        auto* bus = main->eventManager.get();
        auto* game = main->GameManager();
        bus->Unregister(EventTypes::LevelLoaded, Listener::Of<&Orbek::Managers::GameManager::LevelLoaded>(game));
        bus->Register(EventTypes::LevelLoaded, Listener::Of<&LevelEvents::Loaded>(this));
        bus->Register(EventTypes::LevelLoaded, Listener::Of<&Orbek::Managers::GameManager::LevelLoaded>(game));
        bus->Register(EventTypes::LevelStart, Listener::Of<&LevelEvents::Started>(this));
        bus->Register(EventTypes::LoadSceneFinish, Listener::Of<&LevelEvents::Finished>(this));
    }
};

// A booted game on the level flow content: the manager scene comes up, the recorder hooks the bus
// before the first level loads, and play waits for each LevelStart.
class LevelFlowWorld {
public:
    explicit LevelFlowWorld(LevelFlowOptions options = {},
                            const std::function<void(platform::Prefs&)>& beforeBoot = nullptr)
        : options_(std::move(options)) {
        WriteLevelFlowContent(content_, options_);
        if (options_.edit) options_.edit(content_);
        world_ = std::make_unique<TestWorld>();
        content_.LoadOrThrow();
        if (beforeBoot) beforeBoot(world_->prefs());
    }
    ~LevelFlowWorld() { world_.reset(); }

    TempContent& content() { return content_; }
    TestWorld& world() { return *world_; }
    platform::Prefs& prefs() { return world_->prefs(); }
    platform::SceneManager& scenes() { return world_->engine().scenes(); }
    LevelEvents& events() { return events_; }
    Orbek::Managers::MainManager& main() { return *Orbek::Managers::MainManager::Existing(); }
    Orbek::Managers::Events::EventManager& bus() { return *main().eventManager; }

    // Boots from `bootScene` (the manager scene, or the boot scene) and waits for the first start.
    bool Boot(const char* bootScene = "ManagerScene") {
        scenes().LoadSceneAsync(bootScene, platform::LoadSceneMode::Single);
        if (!StepUntil([] {
                auto* main = Orbek::Managers::MainManager::Existing();
                return main && main->eventManager;
            })) {
            return false;
        }
        events_.Hook();
        return WaitForStart(1);
    }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world_->Step();
        }
        return done();
    }
    bool WaitForStart(std::size_t starts) {
        return StepUntil([this, starts] { return events_.Count("LevelStart") >= starts; });
    }

    void Raise(EventTypes type) { bus().InvokeEvent(type, nullptr); }
    // A win as the panels will end it: LevelSuccess, then LevelFinish; waits for the next start.
    bool WinLevel() {
        const std::size_t starts = events_.Count("LevelStart");
        Raise(EventTypes::LevelSuccess);
        Raise(EventTypes::LevelFinish);
        return WaitForStart(starts + 1);
    }

    // The authored level now loaded (from the main manager's last loaded scene), -1 when unknown.
    int PlayedLevel() {
        const std::string& path = main().lastLoadedScene;
        const std::string prefix = "scenes/Level";
        if (path.rfind(prefix, 0) != 0) return -1;
        return std::stoi(path.substr(prefix.size()));
    }
    std::vector<std::int32_t> StoredOrder() {
        auto list = Orbek::Managers::Scene::LevelList::FromJson(prefs().GetString("LevelList"));
        return list ? list->levels : std::vector<std::int32_t>{-1};
    }
    int LoadedLevelScenes() {
        int n = 0;
        for (int i = 0; i < scenes().sceneCount(); ++i) {
            n += scenes().GetSceneAt(i)->name().rfind("Level", 0) == 0 &&
                 scenes().GetSceneAt(i)->name() != "LevelLoaderScene";
        }
        return n;
    }

private:
    LevelFlowOptions options_;
    LevelEvents events_;
    TempContent content_;
    std::unique_ptr<TestWorld> world_;
};

}  // namespace testsupport
