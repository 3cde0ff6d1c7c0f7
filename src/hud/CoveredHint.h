#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Strondel {

// Hides a hint's label while one of the authored panels is shown over it (active, visible and
// overlapping it on the screen), so a tutorial line never sits half under a panel's button; it
// comes back when the panel goes. It shows or hides the label on its own object only, leaving the
// object's activation to whatever shows the hint.
class CoveredHint : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::SceneObject>> coveredBy;

    void OnLateUpdate() override;
    bool Covered() const;
};

}  // namespace Orbek::Strondel
