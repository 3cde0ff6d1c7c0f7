/*
 * Turns a touched coin into an icon flying to the HUD and a delayed credit. Fly latches collected,
 * leaves the visual part to LaunchIcon, hides the renderer and starts PostFly, which raises the
 * earning and then deactivates the object. LaunchIcon may give up at several points and reports
 * nothing back, so the credit does not depend on the flight. The tween's callbacks hold handles to
 * the icon and none to the coin, so the coin can go inactive 0.1 s before the icon lands.
 */
#include "currency/CurrencyElement.h"

#include "currency/CurrencyManager.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventRunner.h"
#include "levelflow/MenuManager.h"
#include "platform/base/Log.h"
#include "platform/cameras/Camera.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "pooling/PoolingManager.h"

namespace Orbek::Managers::Currencies {

void CurrencyElement::OnAwake() {
    // An authored renderer is kept; the lookup only fills an empty handle.
    if (!meshRenderer) meshRenderer = GetComponent<platform::MeshRenderer>();
}

void CurrencyElement::Fly() {
    // The object stays active until PostFly ends, so more colliders can touch it meanwhile. The
    // flag is set before any outside call, so even a touch raised from inside LaunchIcon adds no
    // second credit.
    if (collected) return;
    collected = true;
    // Held by handle: launching the icon runs pool and UI callbacks.
    const platform::Handle<CurrencyElement> self = this;
    LaunchIcon();
    // A coin destroyed by those callbacks stops here, before its renderer or routine is touched.
    if (!self) return;
    // The renderer, not the object, is switched off: the object carries the crediting routine.
    if (platform::MeshRenderer* renderer = meshRenderer.Get()) renderer->SetEnabled(false);
    StartRoutine(PostFly());
}

void CurrencyElement::LaunchIcon() {
    MainManager* main = MainManager::Existing();
    CurrencyManager* currencies = main ? main->CurrencyManager() : nullptr;
    // The id later indexes the list for the sprite. With 3 currencies, 0 to 2 pass, while -1 or 3
    // is logged and skips the flight; Fly still raises the credit, which CurrencyManager then
    // rejects.
    if (!currencies || elementId < 0 || elementId >= static_cast<int>(currencies->currencies.size())) {
        platform::Log::Error("CurrencyElement: no currency " + std::to_string(elementId));
        return;
    }
    Orbek::Managers::MenuManager* menu = main->MenuManager();
    Menu::GamePanel* panel = menu ? menu->GamePanel() : nullptr;
    Menu::CurrencyUI* counter = panel ? panel->CounterOf(elementId) : nullptr;
    PoolingManager* pools = main->PoolingManager();
    const platform::Camera* camera = platform::Camera::Main();
    if (!counter || !pools || !camera) return;  // nothing to fly to; the coin is still credited
    const glm::vec3 screen = camera->WorldToScreenPoint(gameObject().transform().position());
    // Held by handle because taking an icon from the pool may run callbacks that remove the
    // counter; it is tested again below.
    platform::Handle<Menu::CurrencyUI> target = counter;
    platform::SceneObject* icon =
        pools->GetGameObjectById(PoolID::Currency, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)).Get();
    if (!icon) return;
    platform::Handle<platform::SceneObject> iconHandle = icon;
    platform::UiRect* rect = icon->GetComponent<platform::UiRect>();
    if (!rect || !target) {
        platform::Log::Error("CurrencyElement: the flying icon has no UiRect");
        // Switched off so that an icon that cannot fly does not stay on the screen.
        icon->SetActive(false);
        return;
    }
    rect->SetScreenPosition(glm::vec2(screen));
    if (platform::UiImage* image = icon->GetComponent<platform::UiImage>()) {
        image->SetSprite(currencies->currencies[static_cast<std::size_t>(elementId)].currencyImage);
    }
    if (!iconHandle) return;
    // The icon is put at the coin's screen point first and parented second. The anchored position
    // is read only after that, because it is relative to the parent: a flight to zero then ends at
    // the counter.
    rect->SetParent(&target->gameObject().transform(), true);
    platform::UiRect* placed = iconHandle ? iconHandle->GetComponent<platform::UiRect>() : nullptr;
    if (!placed) return;
    platform::Handle<platform::UiRect> rectHandle = placed;
    const glm::vec2 from = placed->anchoredPosition;
    // The icon's rectangle is moved, not its transform: UI layout reads the anchored position.
    platform::Tweens::Value(*placed, glm::vec3(from, 0.0f), glm::vec3(0.0f), kFlightTime,
                            [rectHandle](const glm::vec3& p) {
                                if (platform::UiRect* r = rectHandle.Get()) r->anchoredPosition = glm::vec2(p);
                            })
        .OnComplete([iconHandle] {
            if (platform::SceneObject* o = iconHandle.Get()) o->SetActive(false);
        });
}

platform::Routine CurrencyElement::PostFly() {
    co_await platform::WaitSeconds{kCreditDelay};
    Events::EventRunner::EarnCurrency(elementId, increasingAmount, true);
    // Comes last because the object carries this routine.
    gameObject().SetActive(false);
}

STRONDEL_REGISTER(CurrencyElement, "CurrencyElement", platform::TypeKind::Component)
    .Field("elementId", &CurrencyElement::elementId)
    .Field("increasingAmount", &CurrencyElement::increasingAmount)
    .Field("meshRenderer", &CurrencyElement::meshRenderer)
    .Method("Fly", &CurrencyElement::Fly);

}  // namespace Orbek::Managers::Currencies
