/*
 * Plays the wave announcement as a chain of tweens on the WarningText label, where the end of each
 * tween starts the next stage. OnGameStateChange stores the argument and picks the entry point,
 * showWaveComplete or directly CountDownWarning, which then calls itself until its count reaches
 * 0. The stages share wargs, so the boss flag set at the announcement still holds when the
 * countdown reads it.
 */
#include "play/WaveWarning.h"

#include <glm/vec3.hpp>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/base/Log.h"
#include "platform/objects/Report.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;

void WaveWarning::OnSceneLoadComplete() {
    MainManager* main = MainManager::Existing();
    if (main && main->eventManager) {
        main->eventManager->Register(EventTypes::NewWaveAlert, Listener::Of<&WaveWarning::OnGameStateChange>(this),
                                     true);
    } else {
        platform::ReportAbout(*this, platform::LogLevel::Error, "no event manager to listen to");
    }
    ShowPanel(false);
}

int WaveWarning::WaveIndex() const {
    GameParameters* params = GameParameters::TryInstance();
    Orbek::Strondel::ChapterWaveFormation* chapter = params ? params->CurrentChapter() : nullptr;
    return chapter ? chapter->Index + 1 : 0;
}

// An announcement without WaveWarningArgs, null included, clears the stored copy; otherwise an
// earlier boss flag would turn this countdown into a boss alert.
void WaveWarning::OnGameStateChange(EventArgs* Args) {
    if (auto* w = dynamic_cast<WaveWarningArgs*>(Args)) {
        wargs = *w;
    } else {
        wargs.reset();
    }
    if (WaveIndex() <= 0) {
        CountDownWarning(3);
    } else {
        showWaveComplete();
    }
}

// The caption can name the current index because the executor moves on to the next wave 6 s after
// the announcement, while this stage and the countdown take about 2 s and 3 s.
void WaveWarning::showWaveComplete() {
    ShowPanel(true);
    if (platform::SceneObject* panel = Pannel.Get()) panel->transform().SetLocalScale(glm::vec3(0.6f));
    SetCaption(WarningText, "Wave " + std::to_string(WaveIndex()) + " Complete!!");
    platform::UiText* label = WarningText.Get();
    if (!label) return;
    platform::Tweens::PunchScale(label->transform(), glm::vec3(1.0f), 2.0f, 0, 0.3f).BindTo(*this).OnComplete([this] {
        CountDownWarning(3);
    });
}

// Called with 3, it shows "3", "2" and "1" for a second each, and the call with 0 hides the panel.
// The boss caption stays the same through all three steps, and before the first wave the caption
// is empty.
void WaveWarning::CountDownWarning(int left) {
    ShowPanel(true);
    SetCaption(BossText, "");
    platform::UiText* label = WarningText.Get();
    // Each step starts from the same small scale, so the punches do not build on what the previous
    // tween left.
    if (label) label->transform().SetLocalScale(glm::vec3(0.4f));
    if (left <= 0) {
        if (label) platform::Tweens::Scale(label->transform(), glm::vec3(1.3f), 0.3f).BindTo(*this);
        ShowPanel(false);
        return;
    }
    if (wargs && wargs->BossWarning) {
        SetCaption(WarningText, "!!BOSS ALERT!!");
    } else {
        SetCaption(BossText, "");
        SetCaption(WarningText, WaveIndex() <= 0 ? std::string() : std::to_string(left));
    }
    if (!label) return;
    platform::Tweens::PunchScale(label->transform(), glm::vec3(1.7f), 1.0f, 0, 0.3f)
        .BindTo(*this)
        .OnComplete([this, left] { CountDownWarning(left - 1); });
}

void WaveWarning::SetCaption(const platform::Handle<platform::UiText>& label, std::string text) {
    if (platform::UiText* l = label.Get()) l->text = std::move(text);
}

void WaveWarning::ShowPanel(bool shown) {
    if (platform::SceneObject* panel = Pannel.Get()) panel->SetActive(shown);
}

STRONDEL_REGISTER(WaveWarning, "WaveWarning", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("Pannel", &WaveWarning::Pannel)
    .Field("WarningText", &WaveWarning::WarningText)
    .Field("BossText", &WaveWarning::BossText)
    .Method("OnGameStateChange", &WaveWarning::OnGameStateChange)
    .Method("showWaveComplete", &WaveWarning::showWaveComplete)
    .Method("CountDownWarning", &WaveWarning::CountDownWarning);
