#include "app/BenchCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "app/BenchSkills.h"
#include "app/CheckCommand.h"
#include "app/HeapCounter.h"
#include "enemies/EnemyBase.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/base/CpuClock.h"
#include "platform/base/Log.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Physics.h"
#include "platform/scenes/SceneManager.h"
#include "platform/store/Prefs.h"
#include "play/EnemyData.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "play/WaveExecutor.h"
#include "player/PlayerHP.h"
#include "pooling/PoolingManager.h"
#include "skills/ActiveSkill.h"
#include "skills/SkillContainer.h"
#include "weapons/Turret.h"
#include "weapons/TurretScripts.h"

namespace app {
namespace {

using Orbek::Managers::MainManager;
using Orbek::Strondel::EnemyBase;
using Orbek::Strondel::EnemyData;

constexpr double kFrameStep = 1.0 / 60.0;
// Frames the boot may take to reach the first level's start.
constexpr int kBootFrames = 60 * 60;
// After the level starts: the wave warning runs out before enemies come.
constexpr int kSettleFrames = 60 * 5;
// After the spawn, before measuring: every agent has a destination, the field exists, Detour's
// paths are found and the re-target timers have cycled.
constexpr int kWarmupFrames = 120;
constexpr int kSkillWarmupFrames = 60 * 12;
// Where enemies appear: a ring around the player, inside the first level's 60 x 60 ground.
constexpr float kRingInner = 6.0f;
constexpr float kRingOuter = 26.0f;
constexpr const char* kEnemyKind = "enemies/Grunt";
// The player's health before every frame: more than any number of enemies takes in one frame.
constexpr float kPlayerLife = 1.0e9f;
// The level's main turret stands this far from the player, so the horde that gathers there is in
// its range; the enemies' health is raised out of the bullets' reach so the horde stays whole.
const glm::vec3 kTurretOffset{3.0f, 1.0f, 0.0f};
constexpr float kEnemyLifeUnderFire = 1.0e9f;

// Raised when the content or the level cannot host the benchmark. Run turns it into exit code 2,
// while other exceptions pass through to the caller.
class BenchError : public std::runtime_error {
public:
    explicit BenchError(const std::string& message) : std::runtime_error(message) {}
};

// One measured quantity, a value per frame in the order of the frames.
struct Series {
    std::vector<double> values;
    double Median() const { return Percentile(0.5); }
    double P95() const { return Percentile(0.95); }
    double Percentile(double p) const {
        if (values.empty()) return 0.0;
        // Sorts a copy, so the samples keep their frame order.
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // Nearest rank: of 10 values the median is index 5 and p95 is index 9, the largest. The
        // min below keeps the index inside the list.
        const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(index, sorted.size() - 1)];
    }
};

struct RunResult {
    int enemies = 0;  // living at the end
    int hordeAgents = 0;
    int detourAgents = 0;
    Series frame, physics, navigation, behaviours;
    Series frameWall;  // the same frames on the wall clock, for comparison
    double allocationsPerFrame = 0.0;
    bool playerDied = false;
    int turretShots = -1;  // during the measured frames; -1 without a turret
};

// The first level's start, through the shipped boot, with the waves stopped: the executor goes
// before its first wave's timer fires (the timer is bound to it and dropped with it).
void BootToLevel(platform::Engine& engine) {
    if (!engine.scenes().LoadSceneAsync(CheckCommand::kBootScene, platform::LoadSceneMode::Single)) {
        throw BenchError(std::string("the content has no scene ") + CheckCommand::kBootScene);
    }
    for (int i = 0; i < kBootFrames; ++i) {
        engine.RunFrame();
        // Looked up again after each frame, because the boot changes scenes and the manager may
        // not exist yet.
        MainManager* main = MainManager::Existing();
        Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
        // The level counts as started once both the player and the wave executor are there. The
        // executor is needed because the next step destroys it.
        if (igm && igm->playerOBJ && igm->waveExecutor) {
            engine.DestroyImmediate(*igm->waveExecutor.Get());
            // 300 frames, five seconds of the virtual clock.
            for (int k = 0; k < kSettleFrames; ++k) engine.RunFrame();
            GameParameters* params = GameParameters::TryInstance();
            if (!params) throw BenchError("the level has no game parameters");
            // The enemies are to be measured in normal play, whatever state the settling frames
            // ended in.
            if (params->State != GameState::Playing) params->SetGameState(GameState::Playing);
            return;
        }
    }
    // 3,600 frames at 60 per second, so the message says 60 s.
    throw BenchError("the first level did not start within " + std::to_string(kBootFrames / 60) + " s");
}

// `count` shells from the enemy pool, dressed by EnemyBase::Set as a wave step does, on mesh
// points of a ring around the player.
std::vector<platform::Handle<EnemyBase>> Spawn(int count, platform::SceneObject& player) {
    const auto* library = platform::ContentLibrary::Current();
    auto* kind = library ? const_cast<EnemyData*>(library->GetAsset<EnemyData>(kEnemyKind)) : nullptr;
    if (!kind) throw BenchError(std::string("the content has no enemy kind ") + kEnemyKind);
    MainManager* main = MainManager::Existing();
    Orbek::Managers::PoolingManager* pools = main ? main->PoolingManager() : nullptr;
    GameParameters* params = GameParameters::TryInstance();
    if (!pools || !params) throw BenchError("the level has no pooling manager");

    std::vector<platform::Handle<EnemyBase>> enemies;
    enemies.reserve(static_cast<std::size_t>(count));
    std::uint32_t seed = 12345;
    auto uniform = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    const glm::vec3 centre = player.transform().position();
    for (int tries = 0; static_cast<int>(enemies.size()) < count; ++tries) {
        if (tries > count * 20) throw BenchError("could not place " + std::to_string(count) + " enemies on the mesh");
        const float angle = uniform(0.0f, 6.2831853f);
        const float radius = uniform(kRingInner, kRingOuter);
        platform::NavMeshHit hit;
        const glm::vec3 at = centre + glm::vec3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
        if (!platform::NavMesh::SamplePosition(at, hit, 1.0f)) continue;
        platform::SceneObject* shell = pools->GetGameObjectById(params->BasicEnemyBase).Get();
        EnemyBase* enemy = shell ? shell->GetComponent<EnemyBase>() : nullptr;
        if (!enemy) throw BenchError("the enemy pool gave no shell with an EnemyBase");
        const platform::Handle<EnemyBase> kept(enemy);
        enemy->Set(kind, &player, hit.position);
        enemy = kept.Get();
        if (!enemy || enemy->RemovedDuringSet()) continue;
        enemy->gameObject().SetActive(true);
        enemies.push_back(kept);
    }
    return enemies;
}

// What the chase runs with beside the horde.
enum class Arms { None, Skills, Weapons };

// Every weapon at once: each active skill the container offers is owned (the player's executor
// casts them on their cool-downs: mines, rockets, the shield, placed turrets, the flames and the
// area skills), the train's flame throwers are shown and every wagon's side gun is manned.
void ArmEveryWeapon(platform::Engine& engine) {
    SkillContainer* container = SkillContainer::TryInstance();
    if (!container) throw BenchError("the content has no skill container");
    std::vector<platform::Handle<ActiveSkill>> offered = container->activeSkillsAvailable;
    for (const auto& skill : offered) {
        if (SkillContainer* c = SkillContainer::TryInstance(); c && skill) c->AddActiveSkill(skill.Get());
    }
    if (auto* bus = MainManager::ExistingBus()) bus->InvokeEvent(EventTypes::FlameThrowAdded);
    for (Turret* gun : engine.scenes().FindObjectsOfType<Turret>(false)) gun->Man({});
}

// Every enemy far above any frame's damage and back there before each frame, so the weapons' hits
// land and are paid for but nobody dies and the horde keeps its size.
void HealHorde(const std::vector<platform::Handle<EnemyBase>>& enemies) {
    for (const auto& handle : enemies) {
        if (EnemyBase* enemy = handle.Get()) {
            enemy->TotalDamageTaken = 0.0f;
            enemy->Health = enemy->maxhp = kPlayerLife;
        }
    }
}

RunResult RunChase(int count, int frames, bool horde, Arms arms = Arms::None) {
    const bool skills = arms == Arms::Skills;
    const bool weapons = arms == Arms::Weapons;
    RunResult result;
    const auto* library = platform::ContentLibrary::Current();
    auto* kind = library ? const_cast<EnemyData*>(library->GetAsset<EnemyData>(kEnemyKind)) : nullptr;
    if (!kind) throw BenchError(std::string("the content has no enemy kind ") + kEnemyKind);
    const std::vector<float> authoredLife = kind->HealtByGameLevel;
    struct RestoreLife {
        EnemyData* kind;
        const std::vector<float>& life;
        ~RestoreLife() { kind->HealtByGameLevel = life; }
    } restore{kind, authoredLife};
    for (float& life : kind->HealtByGameLevel) life = kEnemyLifeUnderFire;
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::InMemory();
    platform::Prefs::SetCurrent(prefs.get());
    {
        platform::Engine engine(platform::EngineConfig{true, kFrameStep, 1});
        platform::NavMesh::SetHordeEnabled(horde);
        try {
            BootToLevel(engine);
            MainManager* main = MainManager::Existing();
            platform::SceneObject* player = main->IGM->playerOBJ.Get();
            auto* hp = player ? player->GetComponent<PlayerHP>() : nullptr;
            if (!hp) throw BenchError("the level's player has no PlayerHP");
            const platform::Handle<PlayerHP> health(hp);
            // The main turret fires at the horde from beside the player for the whole run.
            platform::Handle<TurretScripts> turret(engine.scenes().FindObjectOfType<TurretScripts>());
            if (TurretScripts* gun = turret.Get()) {
                gun->transform().SetParent(nullptr, true);
                gun->transform().SetPosition(player->transform().position() + kTurretOffset);
            }
            const std::vector<platform::Handle<EnemyBase>> enemies = Spawn(count, *player);
            if (weapons) {
                HealHorde(enemies);
                ArmEveryWeapon(engine);
            }
            if (skills) {
                try {
                    BenchSkills::Give();
                } catch (const std::runtime_error& e) {
                    throw BenchError(e.what());
                }
            }
            // The player stands still; before every frame its health is set far above its maximum,
            // so no frame's hits can bring it to zero and the chase never ends. The hits land and
            // are counted as they would be.
            auto heal = [&health, &result] {
                PlayerHP* life = health.Get();
                if (!life || life->isDead) {
                    result.playerDied = true;
                    return;
                }
                life->CurrentLife = kPlayerLife;
            };
            // Casting runs warm up until every skill has cast a few times, so the pools that
            // grow with the number of enemies hit at once (routine frames, timers) are at size.
            const int warmup = skills || weapons ? kWarmupFrames + kSkillWarmupFrames : kWarmupFrames;
            for (int i = 0; i < warmup; ++i) {
                heal();
                if (weapons) HealHorde(enemies);
                engine.RunFrame();
            }
            for (Series* s :
                 {&result.frame, &result.physics, &result.navigation, &result.behaviours, &result.frameWall}) {
                s->values.reserve(static_cast<std::size_t>(frames));
            }
            std::uint64_t allocations = 0;
            const int shotsBefore = turret ? turret->ShotsFired() : 0;
            for (int i = 0; i < frames; ++i) {
                heal();
                if (weapons) HealHorde(enemies);
                const double physicsBefore = platform::Physics::Stats().stepMilliseconds;
                const std::uint64_t heapBefore = HeapCounter::Count();
                const double wallStart = platform::WallMilliseconds();
                const double start = platform::ThreadCpuMilliseconds();
                engine.RunFrame();
                const double total = platform::ThreadCpuMilliseconds() - start;
                const double wall = platform::WallMilliseconds() - wallStart;
                allocations += HeapCounter::Count() - heapBefore;
                const double physics = platform::Physics::Stats().stepMilliseconds - physicsBefore;
                const double navigation = platform::NavMesh::Stats().updateMilliseconds;
                result.frame.values.push_back(total);
                result.frameWall.values.push_back(wall);
                result.physics.values.push_back(physics);
                result.navigation.values.push_back(navigation);
                result.behaviours.values.push_back(std::max(0.0, total - physics - navigation));
            }
            result.allocationsPerFrame = static_cast<double>(allocations) / frames;
            if (turret) result.turretShots = turret->ShotsFired() - shotsBefore;
            for (const auto& enemy : enemies) {
                if (enemy && enemy->gameObject().activeInHierarchy()) ++result.enemies;
            }
            const platform::NavigationStats nav = platform::NavMesh::Stats();
            result.hordeAgents = nav.hordeAgents;
            result.detourAgents = nav.detourAgents;
        } catch (...) {
            engine.Shutdown();
            platform::Prefs::SetCurrent(nullptr);
            throw;
        }
        engine.Shutdown();
    }
    platform::Prefs::SetCurrent(nullptr);
    return result;
}

std::string Row(int count, const char* mover, const RunResult& r) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "%7d  %-11s  %6.3f %6.3f  %6.3f %6.3f  %6.3f %6.3f  %6.3f %6.3f  %9s  %5d/%d\n"
                  "                       %6.3f %6.3f  (the frame on the wall clock); turret shots: %d\n",
                  count, mover, r.frame.Median(), r.frame.P95(), r.physics.Median(), r.physics.P95(),
                  r.navigation.Median(), r.navigation.P95(), r.behaviours.Median(), r.behaviours.P95(),
                  HeapCounter::Counting() ? std::to_string(r.allocationsPerFrame).substr(0, 6).c_str() : "n/a",
                  r.hordeAgents, r.detourAgents, r.frameWall.Median(), r.frameWall.P95(), r.turretShots);
    return line;
}

// The 1, 5 and 15 minute load averages, or "unknown".
std::string LoadAverage() {
    double loads[3] = {0.0, 0.0, 0.0};
    if (getloadavg(loads, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", loads[0], loads[1], loads[2]);
    return text;
}

std::string JsonSeries(const Series& s) {
    char text[96];
    std::snprintf(text, sizeof text, "{\"median\": %.4f, \"p95\": %.4f}", s.Median(), s.P95());
    return text;
}

// One line a script can read: the figures of one count on one navigation kind.
std::string JsonLine(int count, const char* navigation, const RunResult& r) {
    char allocations[32];
    if (HeapCounter::Counting()) {
        std::snprintf(allocations, sizeof allocations, "%.4f", r.allocationsPerFrame);
    } else {
        std::snprintf(allocations, sizeof allocations, "null");
    }
    return std::string("{\"enemies\": ") + std::to_string(count) + ", \"navigation\": \"" + navigation +
           "\", \"clock\": \"thread-cpu\", \"frame\": " + JsonSeries(r.frame) +
           ", \"physics\": " + JsonSeries(r.physics) + ", \"navigation_ms\": " + JsonSeries(r.navigation) +
           ", \"behaviours\": " + JsonSeries(r.behaviours) + ", \"frameWall\": " + JsonSeries(r.frameWall) +
           ", \"allocsPerFrame\": " + allocations + ", \"living\": " + std::to_string(r.enemies) +
           ", \"hordeAgents\": " + std::to_string(r.hordeAgents) +
           ", \"detourAgents\": " + std::to_string(r.detourAgents) +
           ", \"turretShots\": " + std::to_string(r.turretShots) +
           ", \"playerDied\": " + (r.playerDied ? "true" : "false") + ", \"load\": \"" + LoadAverage() + "\"}\n";
}

}  // namespace

int BenchCommand::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err) {
    if (!options.logLevelGiven) platform::Log::SetStderrLevel(platform::LogLevel::Warning);
    platform::ContentLibrary content(options.contentDir, options.contentShown);
    platform::ContentLibrary::SetCurrent(&content);
    int exitCode = 0;
    {
        std::unique_ptr<platform::Prefs> prefs = platform::Prefs::InMemory();
        platform::Prefs::SetCurrent(prefs.get());
        platform::Engine engine(platform::EngineConfig{true, kFrameStep, 1});
        platform::ContentCheck check(&content);
        content.Load(check);
        content.Verify(check);
        engine.Shutdown();
        platform::Prefs::SetCurrent(nullptr);
        if (!check.ok()) {
            err << "strondel: content error: " << check.problems().front().Text() << '\n';
            exitCode = 2;
        }
    }
    if (exitCode == 0) {
        const bool json = options.benchJson;
        if (!json) {
            out << "strondel bench horde: the first level, " << options.benchFrames << " measured frames per run after "
                << kWarmupFrames << " of warm-up, virtual clock at 60 frames per second, one thread\n"
                << "milliseconds of the thread's CPU time per frame (median p95), the frame's wall time below;\n"
                << "behaviours = the frame less physics and navigation; agents: on the flow field / on DetourCrowd\n"
                << "the level's main turret fires at the horde from beside the player (the enemies' health is out "
                   "of its bullets' reach, so the horde stays whole)\n"
                << "+skills: the horde with " << BenchSkills::kArea << " and " << BenchSkills::kDot
                << " casting (no damage)\n"
                << "+weapons: the horde with every active skill owned and cast, the flame throwers shown and the\n"
                << "side guns manned, every enemy healed before each frame so the horde keeps its size\n"
                << "load average at the start: " << LoadAverage() << "\n\n"
                << "enemies  navigation      frame         physics       navigation    behaviours   allocs/frame  "
                   "agents\n";
        }
        std::vector<std::pair<int, double>> speedups;  // per count with both navigation rows
        try {
            const auto wanted = [&options](const char* row) {
                return options.benchRows.empty() ||
                       std::find(options.benchRows.begin(), options.benchRows.end(), row) != options.benchRows.end();
            };
            struct RowRun {
                const char* name;
                bool horde;
                Arms arms;
            };
            const RowRun rows[] = {{"horde", true, Arms::None},
                                   {"DetourCrowd", false, Arms::None},
                                   {"+skills", true, Arms::Skills},
                                   {"+weapons", true, Arms::Weapons}};
            for (int count : options.benchCounts) {
                double hordeNavigation = 0.0;
                double crowdNavigation = 0.0;
                bool died = false;
                for (const RowRun& row : rows) {
                    if (!wanted(row.name)) continue;
                    const RunResult r = RunChase(count, options.benchFrames, row.horde, row.arms);
                    out << (json ? JsonLine(count, row.name, r) : Row(count, row.name, r));
                    out.flush();
                    died = died || r.playerDied;
                    if (row.arms == Arms::None) (row.horde ? hordeNavigation : crowdNavigation) = r.navigation.Median();
                }
                if (died && !json) out << "         (the player died during a run)\n";
                if (hordeNavigation > 0.0 && crowdNavigation > 0.0)
                    speedups.push_back({count, crowdNavigation / hordeNavigation});
            }
        } catch (const BenchError& e) {
            err << "strondel: bench: " << e.what() << '\n';
            exitCode = 2;
        }
        if (exitCode == 0 && !json) {
            out << "\nnavigation, DetourCrowd / horde (medians):";
            for (const auto& [count, speedup] : speedups) {
                char item[64];
                std::snprintf(item, sizeof item, " %d: %.1fx", count, speedup);
                out << item;
            }
            out << "\nload average at the end: " << LoadAverage() << '\n';
        }
    }
    platform::ContentLibrary::SetCurrent(nullptr);
    return exitCode;
}

}  // namespace app
