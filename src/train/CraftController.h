#pragma once

#include <string>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace platform {
class Collider;
class WorldLabel;
}  // namespace platform
namespace Orbek::Managers::Events {
class EventArgs;
}

// A craft station: a trigger volume (tag "Craft") that takes materials until it has `required`,
// then shows `UnlockObj` and turns solid. A rail station (`turret` false) is a missing piece of
// track: it takes materials only once the rail window made it craftable, and every material it
// takes opens the next rail station. A turret station counts its materials on a label ("5/12"),
// hidden once built, and stores its built state under its own key `Name` with the level snapshot;
// a rail station given a label shows its count the same way.
class CraftController : public platform::Behaviour {
public:
    int counter = 0;
    int required = 1;
    platform::Handle<platform::SceneObject> UnlockObj;
    bool unlocked = false;
    bool turret = false;
    bool craftable = false;
    // Shows "counter/required" over a turret station.
    platform::Handle<platform::WorldLabel> ReqiredText;
    platform::Handle<platform::SceneObject> HaloModel;
    std::string Name;

    static constexpr float kRailHaloDelay = 0.2f;
    static constexpr float kTurretHaloDelay = 0.3f;

    void OnStart() override;

    // Takes one material (the caller has checked that the station takes it).
    void AddMaterial();
    // Builds the station without materials (a restored track).
    void DirectUnlock();
    void OpenHalo();
    void CloseHalo();
    // Would a material handed over now be taken.
    bool Accepts() const { return !unlocked && (turret || craftable); }

    void SavePos(Orbek::Managers::Events::EventArgs* args);
    void LoadPos(Orbek::Managers::Events::EventArgs* args);
    void DeleteSave(Orbek::Managers::Events::EventArgs* args);

private:
    void ShowCount();
    void Build();
    void HideLabel();
};
