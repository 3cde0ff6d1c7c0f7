/*
 * Builds the small level that the train tests share: a straight row of rail stations, a train that
 * rolls towards them, and the managers and event bus they depend on. The constructor wires
 * everything inside a TestWorld without running a frame, which leaves room to write preferences
 * and add objects; Start then runs the first frame. Win and finish events reach the Heard member
 * through the bus, where tests count them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/Listener.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "play/LevelOutcome.h"
#include "support/TestLevel.h"
#include "support/TestWorld.h"
#include "train/CraftController.h"
#include "train/RailController.h"
#include "train/SnapshotGate.h"
#include "train/TrainMove.h"

namespace tracktest {

// Repeats are kept, in order of arrival, so Count can show that something was announced exactly
// once.
struct Heard {
    std::vector<EventTypes> events;
    void Success(Orbek::Managers::Events::EventArgs*) { events.push_back(EventTypes::LevelSuccess); }
    void Finish(Orbek::Managers::Events::EventArgs*) { events.push_back(EventTypes::FinishTriggered); }
    int Count(EventTypes type) const {
        int n = 0;
        for (EventTypes e : events) n += e == type;
        return n;
    }
};

// A straight track along world +Z: rail stations 2 units deep every 6 units from z = 10, each
// needing `required` materials, and a train at the origin whose local -Y points along the track.
// Nothing has started until Start().
class TrackLevel {
public:
    explicit TrackLevel(int stations = 6, int required = 3) {
        // Both hold static state that outlives a level, so a result from an earlier test could
        // otherwise leak into this one.
        SnapshotGate::Reset();
        LevelOutcome::Reset();
        main = &testsupport::MakeMainManager(world);
        bus = main->eventManager.get();
        // The listener is bound to the address of heard, so a TrackLevel must not be copied or
        // moved after construction.
        bus->Register(EventTypes::LevelSuccess, Orbek::Managers::Events::Listener::Of<&Heard::Success>(&heard));
        bus->Register(EventTypes::FinishTriggered, Orbek::Managers::Events::Listener::Of<&Heard::Finish>(&heard));
        params.SetGameState(GameState::Playing);
        igm = &world.MakeWith<Orbek::Strondel::InGameManager>("InGameManager");
        main->IGM = igm;

        rails = &world.MakeWith<RailController>("Rails");
        for (int i = 0; i < stations; ++i) {
            platform::SceneObject& station = world.Make("Station" + std::to_string(i));
            station.SetTag("Craft");
            // Station 0 is centred at z 10 and covers z 9 to 11; station 5 is centred at z 40.
            station.transform().SetPosition({0.0f, 0.0f, 10.0f + 6.0f * static_cast<float>(i)});
            auto box = station.AddComponent<platform::BoxCollider>();
            box->size = glm::vec3(4.0f, 2.0f, 2.0f);
            box->isTrigger = true;
            auto craft = station.AddComponent<CraftController>();
            craft->required = required;
            platform::SceneObject& piece = world.Make("Piece" + std::to_string(i), &station);
            piece.SetActive(false);
            craft->UnlockObj = &piece;
            platform::SceneObject& halo = world.Make("Halo" + std::to_string(i), &station);
            halo.SetActive(false);
            craft->HaloModel = &halo;
            // Hidden here, so a station seen active after Start was shown by the start-up.
            station.SetActive(false);
            rails->_craftControllers.emplace_back(craft.Get());
            // The parameter hides the member of the same name, hence this->. Both lists get the
            // same order, so an index means the same station in either.
            this->stations.push_back(craft.Get());
        }

        train = &world.Make("Train");
        train->SetTag("Train");
        // Turning -90 degrees about X maps local -Y to world +Z, so a box 4 long in local Y puts
        // the nose 2 ahead of the centre.
        train->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
        auto box = train->AddComponent<platform::BoxCollider>();
        box->size = glm::vec3(2.0f, 4.0f, 2.0f);  // 4 long along the track (local Y)
        move = &*train->AddComponent<TrainMove>();
        move->speed = 5.0f;
    }

    void Start() { world.Step(); }
    float TrainZ() const { return train->transform().position().z; }
    // -1 means that no count has been stored.
    int StoredRailCount() { return world.prefs().GetInt("RailCount", -1); }

    // Declared first, so it is constructed before and destroyed after the members below, whose raw
    // pointers refer to objects made in it.
    testsupport::TestWorld world;
    GameParameters params;
    Orbek::Managers::MainManager* main = nullptr;
    Orbek::Managers::Events::EventManager* bus = nullptr;
    Orbek::Strondel::InGameManager* igm = nullptr;
    Heard heard;
    RailController* rails = nullptr;
    std::vector<CraftController*> stations;
    platform::SceneObject* train = nullptr;
    TrainMove* move = nullptr;
};

}  // namespace tracktest
