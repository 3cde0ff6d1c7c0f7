#pragma once

#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/ObjectId.h"
#include "platform/objects/SceneObject.h"

class ILife;

namespace Orbek::Strondel {

// How a display finds the life it shows: the ILife on an authored object (or, when none is
// authored, on the active object with an authored tag: a HUD in the manager scene showing the
// level's player), looked up on first use and kept as a handle (so a destroyed life reads as
// none), and registered with at most once per life however often the display is enabled.
class LifeLink {
public:
    // The life on `holder` (or on the object tagged `tag` when `holder` is none), or nullptr.
    ILife* Get(const platform::Handle<platform::SceneObject>& holder, const std::string& tag = {});
    // Registers `redraw` with the life unless this link already did for that life; false when
    // there is no life.
    template <class Redraw>
    bool RegisterOnce(const platform::Handle<platform::SceneObject>& holder, const std::string& tag, Redraw&& redraw);

private:
    platform::Handle<platform::Component> life_;
    platform::ObjectId registeredWith_;
};

}  // namespace Orbek::Strondel

#include "enemies/ILife.h"

namespace Orbek::Strondel {

template <class Redraw>
bool LifeLink::RegisterOnce(const platform::Handle<platform::SceneObject>& holder, const std::string& tag,
                            Redraw&& redraw) {
    ILife* life = Get(holder, tag);
    if (!life) return false;
    if (registeredWith_ == life_.Id()) return true;
    registeredWith_ = life_.Id();
    life->RegisterOnLifeChange(std::forward<Redraw>(redraw));
    return true;
}

}  // namespace Orbek::Strondel
