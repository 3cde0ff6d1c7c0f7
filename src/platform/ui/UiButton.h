#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/objects/Behaviour.h"
#include "platform/objects/ObjectId.h"
#include "platform/reflection/EventList.h"

namespace platform {

class Object;

// A button: the pointer clicks it by going down and coming back up over it (see UiInput), a
// scenario script by its object's name (UiButtons::PressByName). Each click runs the authored
// `onClick` list, then the code listeners in the order they were added, once per press.
//
// Its rectangle is its object's UiRect, and it is hit there even without an image; a press on a
// picture or label inside it presses it too. It clicks only while IsInteractable(): enabled, its
// object active, `interactable` set, and every UI group above it interactable. A non-interactable
// button still takes the press (nothing behind it is pressed) and shows its graphics on the same
// object tinted by `disabledTint`.
//
// A click may destroy the button, its canvas or anything else: it runs inside a containment
// point, each listener on its own, and once the button is gone its remaining listeners are
// skipped. A code listener has an owner (the button itself by default) and is dropped silently
// once its owner is destroyed.
class UiButton final : public Behaviour {
public:
    using ListenerId = std::uint32_t;

    bool interactable = true;
    EventList onClick;
    glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    ListenerId AddListener(const Object& owner, std::function<void()> call);
    ListenerId AddListener(std::function<void()> call);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void SetInteractable(bool value) { interactable = value; }
    bool IsInteractable() const;

private:
    friend class UiSystem;
    struct Listener {
        ListenerId id = 0;
        ObjectId owner;
        std::function<void()> call;
    };
    bool HasListener(ListenerId id) const;

    std::vector<Listener> listeners_;
    ListenerId nextListener_ = 1;
};

}  // namespace platform
