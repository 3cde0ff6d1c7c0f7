#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/GlWindow.h"
#include "app/Renderer.h"
#include "enemies/ILife.h"
#include "framework/boot/MainManager.h"
#include "hud/UIDamageviewer.h"
#include "hud/UILifeBarUpdater.h"
#include "platform/cameras/Camera.h"
#include "platform/input/InputFeed.h"
#include "platform/rendering/WorldLabel.h"
#include "platform/rendering/WorldLabelList.h"
#include "services/SettingsManager.h"
#include "support/TestWorld.h"

namespace {

// A life that takes hits and calls its displays, as an enemy does when damage lands.
class BenchLife : public platform::Behaviour, public ILife {
public:
    float health = 100.0f;
    float total = 0.0f;
    std::vector<OnLifeChange> watchers;
    void RegisterOnLifeChange(OnLifeChange call) override { watchers.push_back(std::move(call)); }
    void Setup() override {}
    void GetDamage(float damage) override {
        total += damage;
        health = health > damage ? health - damage : 100.0f;
        for (auto& w : watchers) w();
    }
    float GetTotalDamageTaken() override { return total; }
    float GetHealt() override { return health; }
    float GetHealtPercent() override { return health / 100.0f; }
    void SetHealt(float h) override { health = h; }
    void Heal(float h) override { health += h; }
    bool IsDead() override { return false; }
    void Die() override {}
};

// 2,000 enemies on a 45 × 45 grid in front of a camera at 1280 × 720, each with a life bar and a
// damage number; `hitsPerFrame` of them are hit every frame (a number restarts its fade, a bar
// redraws), spread round the grid so every number is in some phase of its fade.
struct Horde {
    testsupport::TestWorld world;
    Orbek::Managers::SettingsManager settings;
    std::vector<BenchLife*> lives;
    std::vector<platform::WorldLabel*> labels;
    std::size_t next = 0;

    explicit Horde(int count, bool displays) {
        // The game's settings are reached through the main manager, as in play.
        Orbek::Managers::MainManager::Instance()->settingsManager = &settings;
        platform::InputFeed::SetScreenSize(1280, 720);
        platform::SceneObject& cam = world.Make("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 28.0f, -30.0f});
        cam.transform().LookAt(glm::vec3(0.0f, 0.0f, 2.0f));
        cam.AddComponent<platform::Camera>();
        for (int i = 0; i < count; ++i) {
            platform::SceneObject& enemy = world.Make("Enemy");
            enemy.transform().SetPosition({(i % 45) * 0.9f - 20.0f, 0.0f, (i / 45) * 0.9f - 18.0f});
            lives.push_back(enemy.AddComponent<BenchLife>().Get());
            if (!displays) continue;
            platform::SceneObject& bar = world.Make("LifeBar", &enemy);
            auto* barLabel = bar.AddComponent<platform::WorldLabel>().Get();
            barLabel->SetSize(0.22f);
            barLabel->SetOffset({0.0f, 1.8f, 0.0f});
            barLabel->SetBar(1.0f);
            auto* updater = bar.AddComponent<Orbek::Strondel::UILifeBarUpdater>().Get();
            updater->LifeHolder = &enemy;
            updater->_Label = barLabel;
            updater->OnEnable();
            platform::SceneObject& number = world.Make("DamageNumber", &enemy);
            auto* numberLabel = number.AddComponent<platform::WorldLabel>().Get();
            numberLabel->SetSize(0.4f);
            numberLabel->SetOffset({0.0f, 2.3f, 0.0f});
            auto* viewer = number.AddComponent<Orbek::Strondel::UIDamageviewer>().Get();
            viewer->LifeHandlerObject = &enemy;
            viewer->Outtext = numberLabel;
            viewer->OnSceneLoadComplete();
            labels.push_back(barLabel);
            labels.push_back(numberLabel);
        }
        world.Step(2);
    }
    void Hit(int hits) {
        for (int h = 0; h < hits; ++h) {
            lives[next]->GetDamage(1.3f);
            next = (next + 97) % lives.size();
        }
    }
};

// The game side of the HUD per frame: the hits' redraws and the one fade list, against the same
// horde without displays (the difference is the HUD's share).
void BM_HudGameFrame(benchmark::State& state) {
    Horde horde(2000, state.range(0) != 0);
    const int hits = static_cast<int>(state.range(1));
    for (int i = 0; i < 240; ++i) {  // every number in some phase of its fade
        horde.Hit(hits);
        horde.world.Step();
    }
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        horde.Hit(hits);
        horde.world.Step();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HudGameFrame)->Args({0, 50})->Args({1, 50})->Args({1, 2000})->Unit(benchmark::kMicrosecond);

// Placing the 4,000 labels on the screen, as the renderer does before drawing them: culling,
// projecting and ordering them, without GL.
void BM_HudLabelList(benchmark::State& state) {
    Horde horde(2000, true);
    for (int i = 0; i < 240; ++i) {
        horde.Hit(50);
        horde.world.Step();
    }
    for (platform::WorldLabel* label : horde.labels) label->SetEnabled(true);
    const platform::Camera* camera = platform::Camera::Main();
    if (!camera) {
        state.SkipWithError("no main camera");
        return;
    }
    platform::WorldLabelList list;
    list.Build(*camera);
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        list.Build(*camera);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["placed"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_HudLabelList)->Unit(benchmark::kMicrosecond);

// The renderer's HUD work per drawn frame at 1280 × 720 on this machine's GL (Mesa's software
// renderer here): placing and drawing 4,000 world labels in one batch, against the same frame
// without them. Skipped when no GL context can be had.
void BM_HudDraw(benchmark::State& state) {
    std::string error;
    app::GlWindow::Config config;
    config.offscreen = true;
    config.vsync = false;
    auto window = app::GlWindow::Open(config, error);
    auto renderer = window ? app::Renderer::Create(*window, error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    Horde horde(2000, true);
    for (int i = 0; i < 240; ++i) {
        horde.Hit(50);
        horde.world.Step();
    }
    const bool shown = state.range(0) != 0;
    for (platform::WorldLabel* label : horde.labels) label->SetEnabled(shown);
    // The first frames compile the software renderer's shader variants and fill the buffer ring.
    for (int i = 0; i < 10; ++i) {
        renderer->Draw();
        renderer->WaitForGl();
    }
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        renderer->Draw();
        renderer->WaitForGl();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["labels"] = static_cast<double>(shown ? horde.labels.size() : 0);
}
BENCHMARK(BM_HudDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
