/*
 * Passes progress events on to a label and an image. UpdateData and clear both write caption_ and
 * fill_ first and then call Show, which copies them to whichever widgets are set, so the kept
 * values are right even with no widget.
 */
#include "play/BarUpdater.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/ProgressUpdateArgs.h"

namespace Orbek::Strondel {

void BarUpdater::OnSceneLoadComplete() {
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    if (Orbek::Managers::Events::EventManager* bus = main ? main->eventManager.get() : nullptr) {
        // Listen is read here, so a later change to it does not move the registration.
        bus->Register(Listen, Orbek::Managers::Events::Listener::Of<&BarUpdater::UpdateData>(this), true);
    } else {
        platform::Log::Error("BarUpdater " + gameObject().GetName() + ": no event bus; the bar is not updated");
    }
    // Also runs without a bus, so the bar still shows its start text.
    if (ClearOnstart) clear();
}

void BarUpdater::clear() {
    caption_ = startText;
    fill_ = 0.0f;
    Show();
}

void BarUpdater::UpdateData(Orbek::Managers::Events::EventArgs* args) {
    // A null args fails the cast too and is ignored.
    const auto* progress = dynamic_cast<const ProgressUpdateArgs*>(args);
    if (!progress) return;
    caption_ = progress->Text;
    // A share, not a number out of 100: EnemySpawnerStepManager sends 3 kills of 12 as 0.25.
    fill_ = progress->percent;
    Show();
}

void BarUpdater::Show() {
    if (platform::UiText* label = ProgressText.Get()) label->SetText(caption_);
    if (platform::UiImage* image = ProgressImage.Get()) image->fillAmount = fill_;
}

STRONDEL_REGISTER(BarUpdater, "BarUpdater", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("Listen", &BarUpdater::Listen)
    .Field("ProgressText", &BarUpdater::ProgressText)
    .Field("ProgressImage", &BarUpdater::ProgressImage)
    .Field("ClearOnstart", &BarUpdater::ClearOnstart)
    .Field("startText", &BarUpdater::startText)
    .Method("clear", &BarUpdater::clear);

}  // namespace Orbek::Strondel
