#include "hud/LifeLink.h"

namespace Orbek::Strondel {

ILife* LifeLink::Get(const platform::Handle<platform::SceneObject>& holder) {
    if (platform::Component* cached = life_.Get()) return dynamic_cast<ILife*>(cached);
    const platform::SceneObject* object = holder.Get();
    if (!object) return nullptr;
    for (const auto& c : object->components()) {
        if (auto* life = dynamic_cast<ILife*>(c.get())) {
            life_ = c.get();
            return life;
        }
    }
    return nullptr;
}

}  // namespace Orbek::Strondel
