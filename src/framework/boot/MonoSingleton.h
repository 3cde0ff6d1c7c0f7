#pragma once

#include <string>

#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Utility {

// Base of behaviours reached through one static Instance. Reading Instance finds the first active
// T in the loaded scenes, or creates an object named "<full type name> (Singleton)" carrying a T.
// Once the application quits or the instance is destroyed, Instance still finds a live one but
// never creates a new one: a singleton made during shutdown would run without its references.
// Instance is called from the game loop's thread only, so it takes no lock: the callbacks of a
// new T run inside it and may ask for T (or for a singleton that asks for T) again. They get the
// T being created, which is in its scene by then; should that T not be findable (it deactivated
// itself), the nested call logs an error and gives null rather than make a second one.
template <class T>
class MonoSingleton : public platform::Behaviour {
public:
    static T* Instance() {
        (void)registered_;
        platform::Engine* engine = platform::Engine::Current();
        if (!engine) return nullptr;
        if (!m_Instance || m_ShuttingDown) {
            if (T* found = engine->scenes().template FindObjectOfType<T>(false)) m_Instance = found;
        }
        if (!m_Instance && !m_ShuttingDown && !engine->IsShuttingDown()) {
            if (m_Creating) {
                platform::Log::Error(platform::Object::TypeNameOf<T>() +
                                     ".Instance was asked for while it is being created, and the new one cannot "
                                     "be found; no second one is made");
                return nullptr;
            }
            struct Creating {
                Creating() { m_Creating = true; }
                ~Creating() { m_Creating = false; }
            } creating;
            platform::SceneObject& object =
                platform::SceneObject::Create(platform::Object::TypeNameOf<T>() + " (Singleton)");
            // None when the new T's callbacks destroyed it; then its OnDestroy has marked the end.
            m_Instance = object.AddComponent<T>();
        }
        return m_Instance.Get();
    }

    // The instance if one exists (the one already found while it lives, else the first active one),
    // never a new one. Cheap once found: hot paths may call it every frame.
    static T* Existing() {
        if (T* cached = m_Instance.Get()) return cached;
        platform::Engine* engine = platform::Engine::Current();
        if (!engine) return nullptr;
        T* found = engine->scenes().template FindObjectOfType<T>(false);
        if (found) m_Instance = found;
        return found;
    }

    static bool ShuttingDown() { return m_ShuttingDown; }
    // A new run (a fresh engine in tests) starts with no instance and no shutdown mark.
    static void ResetForNewRun() {
        m_Instance.Reset();
        m_ShuttingDown = false;
        m_Creating = false;
    }

    void OnAppQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override { m_ShuttingDown = true; }

protected:
    MonoSingleton() = default;

private:
    static inline bool m_ShuttingDown = false;
    static inline bool m_Creating = false;
    static inline platform::Handle<T> m_Instance;
    static inline const bool registered_ = platform::Engine::AddRunReset(&MonoSingleton::ResetForNewRun);
};

}  // namespace Orbek::Utility
