/*
 * Searches an object's components for an ILife and keeps the hit in life_, whose id RegisterOnce
 * compares after calling Get.
 */
#include "hud/LifeLink.h"

#include "platform/loop/Engine.h"
#include "platform/scenes/SceneManager.h"

namespace Orbek::Strondel {

ILife* LifeLink::Get(const platform::Handle<platform::SceneObject>& holder, const std::string& tag) {
    // While the cached component lives, holder and tag are not looked at again.
    if (platform::Component* cached = life_.Get()) return dynamic_cast<ILife*>(cached);
    const platform::SceneObject* object = holder.Get();
    if (!object && !holder.Id().IsNone()) return nullptr;  // authored, and gone
    if (!object && !tag.empty()) {
        platform::Engine* engine = platform::Engine::Current();
        object = engine ? engine->scenes().FindWithTag(tag) : nullptr;
    }
    if (!object) return nullptr;
    for (const auto& c : object->components()) {
        if (auto* life = dynamic_cast<ILife*>(c.get())) {
            // Only a hit is cached, so a failed search is repeated on the next call.
            life_ = c.get();
            return life;
        }
    }
    return nullptr;
}

}  // namespace Orbek::Strondel
