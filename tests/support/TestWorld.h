#pragma once

#include <memory>
#include <string>

#include "platform/base/LogCapture.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/Scene.h"
#include "platform/store/Prefs.h"

namespace testsupport {

// An engine on the virtual clock (60 frames per second), in-memory preferences, a fixed seed, a
// scene to build in and a capture of every log line.
class TestWorld {
public:
    explicit TestWorld(std::uint32_t seed = 1234)
        : prefs_(platform::Prefs::InMemory()), engine_(platform::EngineConfig{true, 1.0 / 60.0, seed}) {
        platform::Prefs::SetCurrent(prefs_.get());
        scene_ = &engine_.scenes().CreateScene("scenes/TestScene");
    }
    ~TestWorld() {
        engine_.Shutdown();
        platform::Prefs::SetCurrent(nullptr);
    }

    platform::Engine& engine() { return engine_; }
    platform::Prefs& prefs() { return *prefs_; }
    platform::Scene& scene() { return *scene_; }
    platform::LogCapture& logs() { return logs_; }

    platform::SceneObject& Make(std::string name = "Object", platform::SceneObject* parent = nullptr) {
        platform::SceneObject& o = platform::SceneObject::Create(std::move(name), scene_);
        if (parent) o.transform().SetParent(&parent->transform(), false);
        return o;
    }
    // An object that carries one behaviour of type T. Throws MissingReferenceError when the
    // behaviour's own callbacks destroyed it (use AddComponent's handle to test that case).
    template <class T, class... Args>
    T& MakeWith(std::string name = "Object", Args&&... args) {
        return *Make(std::move(name)).AddComponent<T>(std::forward<Args>(args)...);
    }

    void Step(int frames = 1) { engine_.Step(frames); }
    void Advance(double seconds) { engine_.Advance(seconds); }

private:
    platform::LogCapture logs_;
    std::unique_ptr<platform::Prefs> prefs_;
    platform::Engine engine_;
    platform::Scene* scene_ = nullptr;
};

}  // namespace testsupport
