#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers::Events {
class EventArgs;
}
class CraftController;

// Opens the track ahead of the train four stations at a time: each opening shows the next four
// rail stations with their halos and makes one more of them craftable. Every material delivered
// to a rail station opens once more, so after k deliveries stations 0 .. k take materials.
//
// "RailCount" counts the openings (not the stations built) and is stored at each one; a level
// that starts with a stored count builds that many stations at once and then opens one more.
class RailController : public platform::Behaviour {
public:
    std::vector<platform::Handle<CraftController>> _craftControllers;
    int counter = 0;

    static constexpr int kWindow = 4;

    void OnStart() override;
    void OnUpdate() override;

    void OpenRail(Orbek::Managers::Events::EventArgs* args);
    void OpenSave();
    // Layout aid: each station from the second on sits 0.75 further along local Z than the one
    // before it.
    void FixRailOrder();

    // The largest "RailCount" this track can have reached by play: one opening at the start and
    // one per material its stations take.
    int MaxStoredCount() const;

private:
    void UnlockFirst(int count);
};
