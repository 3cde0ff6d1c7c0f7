#pragma once

#include <string>

#include "framework/boot/QoMonoBehaviour.h"
#include "hud/LifeLink.h"
#include "platform/base/Gradient.h"
#include "platform/objects/Handle.h"
#include "platform/rendering/WorldLabel.h"
#include "platform/ui/UiImage.h"

namespace Orbek::Strondel {

// A life bar: on every change of the life it watches, fills with the health fraction and takes
// the colour of `colorChange` at the missing fraction (0 full, 1 dead). The length of the bar says
// the same as its colour, so it reads without telling colours apart. It draws either a HUD image
// (`_Image`: the player's or the boss's bar) or the bar of a world label over its object
// (`_Label`: an enemy's), shown while the life-bars setting is on; with neither it ignores changes.
class UILifeBarUpdater : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<platform::SceneObject> LifeHolder;
    // Used when LifeHolder is not authored: the life on the active object with this tag.
    std::string LifeHolderTag;
    platform::Gradient colorChange;
    platform::Handle<platform::UiImage> _Image;
    platform::Handle<platform::WorldLabel> _Label;

    void OnSceneLoadComplete() override {}
    // Registers the redraw with the life (once per life, however often it is enabled).
    void OnEnable() override;
    void UpdateLife();

private:
    LifeLink life_;
};

}  // namespace Orbek::Strondel
