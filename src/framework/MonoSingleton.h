#pragma once

#include <mutex>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Utility {

// Base of behaviours reached through one static Instance. Reading Instance finds the first active
// T in the loaded scenes, or creates an object named "<full type name> (Singleton)" carrying a T.
// Once the application quits or the instance is destroyed, Instance still finds a live one but
// never creates a new one: a singleton made during shutdown would run without its references.
template <class T>
class MonoSingleton : public platform::Behaviour {
public:
    static T* Instance() {
        (void)registered_;
        std::lock_guard<std::mutex> guard(m_Lock);
        platform::Engine* engine = platform::Engine::Current();
        if (!engine) return nullptr;
        if (!m_Instance || m_ShuttingDown) {
            if (T* found = engine->scenes().template FindObjectOfType<T>(false)) m_Instance = found;
        }
        if (!m_Instance && !m_ShuttingDown && !engine->IsShuttingDown()) {
            platform::SceneObject& object =
                platform::SceneObject::Create(platform::Object::TypeNameOf<T>() + " (Singleton)");
            m_Instance = &object.AddComponent<T>();
            m_ShuttingDown = false;
        }
        return m_Instance.Get();
    }

    static bool ShuttingDown() { return m_ShuttingDown; }
    // A new run (a fresh engine in tests) starts with no instance and no shutdown mark.
    static void ResetForNewRun() {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Instance.Reset();
        m_ShuttingDown = false;
    }

    void OnAppQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override { m_ShuttingDown = true; }

protected:
    MonoSingleton() = default;

private:
    static inline bool m_ShuttingDown = false;
    static inline std::mutex m_Lock;
    static inline platform::Handle<T> m_Instance;
    static inline const bool registered_ = platform::Engine::AddRunReset(&MonoSingleton::ResetForNewRun);
};

}  // namespace Orbek::Utility
