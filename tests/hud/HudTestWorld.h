/*
 * Builds the surroundings that HUD tests share and logs the events raised in them. The constructor
 * creates the main manager first, takes the bus from it, wires the menu manager, fills the skill
 * container and only then starts to listen. From there on each event listened for adds an entry to
 * `raised`, which a test reads directly or through Names.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "levelflow/MenuManager.h"
#include "platform/content/Sprite.h"
#include "platform/ui/UiText.h"
#include "play/GameParameters.h"
#include "skills/AttackSkillAOECircular.h"
#include "skills/PassiveSkill.h"
#include "skills/SkillContainer.h"
#include "support/TestLevel.h"
#include "support/TestWorld.h"

namespace hudtest {

// Game times and the level of `watched` at which each event was raised, in raise order.
struct Raised {
    // An entry pairs the event with the level that `watched` has at that moment, or -1 if nothing
    // is watched. This shows whether an event came before or after a level went up.
    std::vector<std::pair<EventTypes, int>> events;
    IncrementingProperty* watched = nullptr;
    // The event is a template parameter because the call itself does not say which event was
    // raised; each one gets its own instance of Hear.
    template <EventTypes E>
    void Hear(Orbek::Managers::Events::EventArgs*) {
        events.emplace_back(E, watched ? watched->Level : -1);
    }
};

// The managers the HUD reaches (main manager, bus, menu manager with its heading label), the game
// parameters, and a skill container with four active and two passive skills to offer.
struct HudWorld {
    testsupport::TestWorld world;
    GameParameters params;
    SkillContainer container;
    AttackSkillAOECircular actives[4];
    PassiveSkill passives[2];
    platform::Sprite icon{"sprites/Icon", "Icon.png"};
    Orbek::Managers::MainManager* main = nullptr;
    Orbek::Managers::Events::EventManager* bus = nullptr;
    platform::UiText* heading = nullptr;
    Raised raised;

    HudWorld() {
        main = &testsupport::MakeMainManager(world);
        bus = main->eventManager.get();
        auto& menus = world.Make("Menus");
        auto menu = menus.AddComponent<Orbek::Managers::MenuManager>();
        heading = &*world.Make("Heading").AddComponent<platform::UiText>();
        // A marker that tells whether the code under test has written the heading.
        heading->SetText("authored");
        menu->StartingSkillText = heading;
        main->SetMenuManager(&*menu);
        const char* names[4] = {"shock wave", "FIRE CONE", "NOVA EXPLOSION", "FROST"};
        for (int i = 0; i < 4; ++i) {
            actives[i].name = names[i];
            actives[i].maxLevel = 5;
            // Derived from the name, so a text shown in a test can be traced to its skill: "does
            // FROST" belongs to the fourth.
            actives[i].Definition = std::string("does ") + names[i];
            container.activeSkillsAvailable.emplace_back(&actives[i]);
        }
        passives[0].name = "SIDE GUNNER";
        passives[1].name = "FIELD DAMAGE";
        for (PassiveSkill& p : passives) {
            p.maxLevel = 10;
            container.PassiveSkillsAvailable.emplace_back(&p);
        }
        // Set before the listeners are registered, so this first change of state leaves no entry
        // in `raised` and tests start with an empty list.
        params.SetGameState(GameState::Playing);
        Listen<EventTypes::OnActiveSkillAdded>();
        Listen<EventTypes::TurretUpgrade>();
        Listen<EventTypes::UpgradeCam>();
        Listen<EventTypes::OnPassiveSkillAdded>();
        Listen<EventTypes::OnHealtChange>();
        Listen<EventTypes::OnGameStateChanged>();
    }
    template <EventTypes E>
    void Listen() {
        bus->Register(E, Orbek::Managers::Events::Listener::Of<&Raised::template Hear<E>>(&raised));
    }
    // Drops the levels, for tests that compare only which events came and in what order.
    std::vector<EventTypes> Names() const {
        std::vector<EventTypes> out;
        for (const auto& e : raised.events) out.push_back(e.first);
        return out;
    }
};

}  // namespace hudtest
