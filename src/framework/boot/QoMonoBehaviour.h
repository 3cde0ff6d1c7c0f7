#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers::Game {

// Base of every level object that must start in a defined order once its level has loaded.
// Initialize() finds them in every loaded scene (inactive ones too) and calls OnSceneLoadComplete
// once each, lowest priorityLevel first.
class QoMonoBehaviour : public platform::Behaviour {
public:
    int priorityLevel = 0;

    static inline std::vector<platform::Handle<QoMonoBehaviour>> SceneMonos;
    static inline bool LoggingOn = false;

    virtual void OnSceneLoadComplete() = 0;

    static void Initialize();
    static void setLog(bool logOn) { LoggingOn = logOn; }

protected:
    QoMonoBehaviour() = default;
};

}  // namespace Orbek::Managers::Game
