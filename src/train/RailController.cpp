/*
 * Moves a window of four stations along the track, one step for each opening. `counter` is both
 * the number of openings so far and the index of the station that the next one makes craftable.
 * OnStart registers the listener, restores the counter, builds that many stations and only then
 * raises the event for the next opening, so this order matters. Each opening stores the new count
 * if the snapshot gate allows writing.
 */
#include "train/RailController.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/Listener.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"
#include "train/CraftController.h"
#include "train/SnapshotGate.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::Listener;

void RailController::OnStart() {
    if (auto* bus = MainManager::ExistingBus())
        bus->Register(EventTypes::OpenRails, Listener::Of<&RailController::OpenRail>(this), true);
    counter = 0;
    const platform::Prefs* prefs = platform::Prefs::Current();
    if (prefs && prefs->HasKey("RailCount") && SnapshotGate::Admit(*this)) {
        const int stored = prefs->GetInt("RailCount");
        // Two stations that need 3 materials each allow at most 1 + 3 + 3 = 7 openings, so a
        // stored 8 is refused and the counter stays 0.
        if (stored < 0 || stored > MaxStoredCount()) {
            platform::Log::Warning("RailController: the stored \"RailCount\" " + std::to_string(stored) +
                                   " is more than this track can have opened; the track starts fresh");
        } else {
            counter = stored;
        }
    }
    const platform::Handle<RailController> self(this);
    // A restored 5 builds stations 0 to 4; the opening raised below then makes station 5 craftable
    // and stores 6.
    UnlockFirst(counter);
    if (!self) return;
    EventRunner::ConstruckRail();
}

void RailController::UnlockFirst(int count) {
    const platform::Handle<RailController> self(this);
    // The count may exceed the number of stations, because one station can take several materials
    // and each is an opening.
    const int n = std::min<int>(count, static_cast<int>(_craftControllers.size()));
    for (int i = 0; i < n && self; ++i) {
        if (CraftController* station = _craftControllers[static_cast<std::size_t>(i)].Get()) station->DirectUnlock();
    }
}

int RailController::MaxStoredCount() const {
    std::int64_t total = 1;
    for (const auto& station : _craftControllers) {
        // A `required` of 0 or less counts as 1, since such a station is still built by its first
        // material. The sum is 64-bit and cut to the int range only at the end.
        if (const CraftController* c = station.Get()) total += std::max(c->required, 1);
    }
    return static_cast<int>(std::min<std::int64_t>(total, INT32_MAX));
}

void RailController::OnUpdate() {
    if (platform::Input::KeyPressed(platform::KeyCode::A)) OpenRail(nullptr);
}

void RailController::OpenRail(EventArgs*) {
    const platform::Handle<RailController> self(this);
    const int count = static_cast<int>(_craftControllers.size());
    // With the counter at 2 and ten stations this covers 2 to 5; at 8 it covers just 8 and 9, and
    // past the end it does nothing while the counter still advances. The 64-bit index keeps the
    // window's upper bound from overflowing.
    for (std::int64_t j = std::max(counter, 0); j < std::int64_t{counter} + kWindow && j < count; ++j) {
        // Each step may run callbacks (activation): the list is read again by index each time.
        CraftController* station = _craftControllers[static_cast<std::size_t>(j)].Get();
        if (!station) continue;
        const platform::Handle<CraftController> held(station);
        // The first station of the window becomes craftable; the others are only shown until later
        // openings reach them. The flag is already set when activation runs its callbacks.
        if (j == counter) station->craftable = true;
        station->gameObject().SetActive(true);
        if (!self) return;
        if (CraftController* again = held.Get()) again->OpenHalo();
        if (!self) return;
    }
    if (counter < INT32_MAX) ++counter;
    platform::Prefs* prefs = platform::Prefs::Current();
    if (prefs && SnapshotGate::MayWrite(*this)) {
        prefs->SetInt("RailCount", counter);
        SnapshotGate::Stamp();
    }
}

void RailController::OpenSave() { UnlockFirst(counter); }

void RailController::FixRailOrder() {
    for (std::size_t i = 1; i < _craftControllers.size(); ++i) {
        CraftController* before = _craftControllers[i - 1].Get();
        CraftController* station = _craftControllers[i].Get();
        if (!before || !station) continue;
        // The previous station has already been moved in this pass, so the offsets add up: station
        // 3 ends 2.25 from station 0. An empty entry breaks the chain, and the station after it
        // keeps its place.
        station->transform().SetLocalPosition(before->transform().localPosition() + glm::vec3(0.0f, 0.0f, 0.75f));
    }
}

STRONDEL_REGISTER(RailController, "RailController", platform::TypeKind::Component)
    .Field("_craftControllers", &RailController::_craftControllers)
    .Method("OpenSave", &RailController::OpenSave)
    .Method("FixRailOrder", &RailController::FixRailOrder);
