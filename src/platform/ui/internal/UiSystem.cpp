/*
 * Tracks enabled canvases and turns pointer presses into button clicks. A press is hit-tested
 * once, in the frame it goes down, and the result is held until a frame with no press, hold or
 * release, so queries made earlier in the frame and the step agree. On release the step hit-tests
 * again and clicks only if the same button is found. Clicks run game code that may destroy
 * anything, so the button is resolved again through its handle between calls.
 */
#include "platform/ui/internal/UiSystem.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/EngineSystems.h"
#include "platform/objects/ObjectRegistry.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/Scene.h"
#include "platform/ui/internal/UiTree.h"

namespace platform {
namespace {

bool IsPointerTarget(const UiVisit& v) {
    return (v.image && v.image->enabled() && v.image->raycastTarget) ||
           (v.text && v.text->enabled() && v.text->raycastTarget) || (v.button && v.button->enabled());
}

// A canvas is a root when no object above it has a canvas of its own.
bool IsRootCanvas(const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o; o = o->parent()) {
        if (o->GetComponent<UiCanvas>()) return false;
    }
    return true;
}

}  // namespace

UiSystem& UiSystem::Get() { return Engine::Require().systems().ui; }

void UiSystem::AddCanvas(const UiCanvas& canvas) {
    // Removing first prevents a duplicate entry and moves a canvas that is added again behind the
    // others in enable order.
    RemoveCanvas(canvas);
    canvases_.push_back(CanvasEntry{canvas.Id(), nextOrder_++});
}

void UiSystem::RemoveCanvas(const UiCanvas& canvas) {
    const ObjectId id = canvas.Id();
    canvases_.erase(
        std::remove_if(canvases_.begin(), canvases_.end(), [id](const CanvasEntry& e) { return e.id == id; }),
        canvases_.end());
}

// The returned reference is to a member that the next call refills, so copy the ids if they must
// outlive it. Both work vectors keep their capacity between calls.
const std::vector<ObjectId>& UiSystem::RootCanvases() {
    sorted_.clear();
    for (const CanvasEntry& entry : canvases_) {
        const auto* canvas = dynamic_cast<const UiCanvas*>(ObjectRegistry::Resolve(entry.id));
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        const SceneObject& object = canvas->gameObject();
        if (object.scene() && object.scene()->isUnloading()) continue;
        if (!IsRootCanvas(object)) continue;
        sorted_.push_back(entry);
    }
    // Few canvases: an insertion sort keeps the enable order among equal sort orders and never
    // allocates.
    auto sortOrderOf = [](const CanvasEntry& e) {
        // No null check is needed: the loop above kept only ids that resolved to a canvas, and no
        // game code runs in between.
        return static_cast<const UiCanvas*>(ObjectRegistry::Resolve(e.id))->sortOrder;
    };
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        const CanvasEntry entry = sorted_[i];
        const int key = sortOrderOf(entry);
        std::size_t j = i;
        // The strict comparison keeps equals in place: sort orders 2, 1, 1 become 1, 1, 2 with the
        // two 1s still in enable order.
        while (j > 0 && sortOrderOf(sorted_[j - 1]) > key) {
            sorted_[j] = sorted_[j - 1];
            --j;
        }
        sorted_[j] = entry;
    }
    roots_.clear();
    for (const CanvasEntry& entry : sorted_) roots_.push_back(entry.id);
    return roots_;
}

UiSystem::Hit UiSystem::Raycast(glm::vec2 pixel) {
    Hit hit;
    SceneObject* top = nullptr;
    UiTree::ForEach(UiLayout::ScreenSize(), [&](const UiVisit& v) {
        if (!v.groups.blocksPointer || !IsPointerTarget(v)) return;
        // Visits come in drawing order, so the last match overwrites earlier ones and is the
        // topmost.
        if (UiLayout::Pixels(v.frame).Contains(pixel)) top = &v.object;
    });
    if (!top) return hit;
    hit.target = top->Id();
    hit.blocked = true;
    // The press goes to the nearest enabled button at or above the element; a button that is not
    // interactable swallows it.
    for (SceneObject* o = top; o; o = o->parent()) {
        UiButton* button = o->GetComponent<UiButton>();
        if (!button || !button->enabled()) continue;
        if (button->IsInteractable()) hit.button = Handle<UiButton>(*button);
        // Stops at the first enabled button even if it was not interactable, so the hit stays
        // blocked without a button and no outer button gets the press.
        break;
    }
    return hit;
}

// Must run in the frame a press goes down, because that is the only time it is hit-tested; later
// calls in the same frame return early.
void UiSystem::SyncPointer() {
    const std::uint64_t frame = Time::FrameCount();
    if (syncedFrame_ == frame) return;
    syncedFrame_ = frame;
    if (Input::PointerPressed()) {
        const Hit hit = Raycast(Input::PointerPosition());
        pressConsumed_ = hit.blocked;
        pressButton_ = hit.button;
    } else if (!Input::PointerHeld() && !Input::PointerReleased()) {
        pressConsumed_ = false;
        pressButton_.Reset();
    }
}

bool UiSystem::PressConsumed() {
    SyncPointer();
    return pressConsumed_;
}

void UiSystem::Step() {
    SyncPointer();
    if (!Input::PointerReleased() || pressButton_.Id().IsNone()) return;
    const Handle<UiButton> pressed = pressButton_;
    // Cleared before the click, so a later step cannot click again for the same press.
    pressButton_.Reset();
    if (Raycast(Input::PointerPosition()).button == pressed) Click(pressed);
}

// Returns true once the click has been carried out, even if the button was destroyed during it.
bool UiSystem::Click(Handle<UiButton> button) {
    UiButton* b = button.Get();
    if (!b || !b->IsInteractable()) return false;
    const ObjectId id = b->Id();
    // A listener that presses its own button would otherwise recurse without end; a different
    // button may still be pressed from inside a click.
    if (std::find(clicking_.begin(), clicking_.end(), id) != clicking_.end()) {
        Log::Warning(b->ToString() + " was pressed again from inside its own click; the press is ignored");
        return false;
    }
    clicking_.push_back(id);
    struct Done {
        std::vector<ObjectId>& clicking;
        ObjectId id;
        // Runs on every exit, exceptions included. It searches by id because nested clicks or a
        // reset may have changed the vector meanwhile.
        ~Done() {
            const auto it = std::find(clicking.begin(), clicking.end(), id);
            if (it != clicking.end()) clicking.erase(it);
        }
    } done{clicking_, id};
    // Everything the calls need is copied first: a call may change or destroy the button.
    const std::string what = b->ToString() + " click";
    const EventList authored = b->onClick;
    const std::vector<UiButton::Listener> listeners = b->listeners_;
    Engine::Contain(nullptr, what.c_str(), [&authored] { authored.Invoke(); });
    for (const UiButton::Listener& listener : listeners) {
        UiButton* now = button.Get();
        if (!now) break;
        // The loop walks the copy, so a listener removed by an earlier one is caught here, and one
        // added during the click waits for the next click.
        if (!now->HasListener(listener.id) || !ObjectRegistry::Resolve(listener.owner)) continue;
        Engine::Contain(nullptr, what.c_str(), listener.call);
    }
    // Listeners whose owners are gone are pruned only now, after the calls, and only if the button
    // survived them.
    if (UiButton* now = button.Get()) {
        auto& list = now->listeners_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const UiButton::Listener& l) { return !ObjectRegistry::Resolve(l.owner); }),
                   list.end());
    }
    return true;
}

void UiSystem::Reset() {
    canvases_.clear();
    sorted_.clear();
    roots_.clear();
    nextOrder_ = 0;
    // A value no real frame count reaches, so the first sync after a reset is not skipped, even at
    // frame 0.
    syncedFrame_ = UINT64_MAX;
    pressConsumed_ = false;
    pressButton_.Reset();
    clicking_.clear();
}

}  // namespace platform
