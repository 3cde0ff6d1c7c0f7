/*
 * Keeps the lists of enabled cameras, virtual cameras and brains, and moves the real cameras once
 * per step. The components enter and leave the lists from their enable and disable callbacks. The
 * lists hold ids, resolved at each use, so an entry whose object is gone or out of play is skipped
 * rather than dereferenced.
 */
#include "platform/cameras/internal/CameraSystem.h"

#include <algorithm>

#include "platform/cameras/Camera.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/EngineSystems.h"
#include "platform/objects/ObjectRegistry.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/Scene.h"

namespace platform {
namespace {

// Adding an id that is already listed keeps its place, which matters for cameras_, where the order
// decides Main.
void Add(std::vector<ObjectId>& list, ObjectId id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

void Remove(std::vector<ObjectId>& list, ObjectId id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// Gives null when the object is not a T; dynamic_cast passes a null on as well, so one test in the
// caller covers both.
template <class T>
T* Resolve(ObjectId id) {
    return dynamic_cast<T*>(ObjectRegistry::Resolve(id));
}

// A camera in a scene that is being unloaded takes no part any more.
bool InPlay(const Behaviour& b) {
    const Scene* scene = b.gameObject().scene();
    return b.isActiveAndEnabled() && !(scene && scene->isUnloading());
}

}  // namespace

CameraSystem& CameraSystem::Get() { return Engine::Require().systems().cameras; }

void CameraSystem::AddCamera(const Camera& camera) { Add(cameras_, camera.Id()); }
void CameraSystem::RemoveCamera(const Camera& camera) { Remove(cameras_, camera.Id()); }

// A new stamp is given even when the id was already listed, so the latest call wins among equal
// priorities.
std::uint64_t CameraSystem::AddVirtualCamera(const VirtualCamera& camera) {
    Add(virtualCameras_, camera.Id());
    return nextActivation_++;
}
void CameraSystem::RemoveVirtualCamera(const VirtualCamera& camera) { Remove(virtualCameras_, camera.Id()); }

void CameraSystem::AddBrain(const CameraBrain& brain) { Add(brains_, brain.Id()); }
void CameraSystem::RemoveBrain(const CameraBrain& brain) { Remove(brains_, brain.Id()); }

// Disabling removes a camera and enabling appends it, so a main camera that is switched off and on
// again queues behind the others.
Camera* CameraSystem::Main() const {
    for (ObjectId id : cameras_) {
        Camera* camera = Resolve<Camera>(id);
        if (camera && InPlay(*camera) && camera->gameObject().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

// With priorities 10, 20, 20 and stamps 3, 1, 2 the third wins: priority decides first and the
// larger stamp breaks the tie. List order does not matter.
VirtualCamera* CameraSystem::Live() const {
    VirtualCamera* best = nullptr;
    for (ObjectId id : virtualCameras_) {
        VirtualCamera* camera = Resolve<VirtualCamera>(id);
        if (!camera || !InPlay(*camera)) continue;
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->activation_ > best->activation_)) {
            best = camera;
        }
    }
    return best;
}

// The virtual cameras go first because the brains read their state; the other way round the real
// camera would trail a frame behind. The live camera is chosen once, so the brains in one step
// agree on it.
void CameraSystem::Step() {
    for (ObjectId id : virtualCameras_) {
        if (VirtualCamera* camera = Resolve<VirtualCamera>(id); camera && InPlay(*camera)) camera->UpdateState();
    }
    VirtualCamera* live = Live();
    for (ObjectId id : brains_) {
        CameraBrain* brain = Resolve<CameraBrain>(id);
        if (!brain || !InPlay(*brain)) continue;
        const double dt = brain->ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        brain->UpdateBrain(live, dt);
    }
}

// The stamps restart together with the emptied lists; they only have meaning relative to each
// other.
void CameraSystem::Reset() {
    cameras_.clear();
    virtualCameras_.clear();
    brains_.clear();
    nextActivation_ = 1;
}

}  // namespace platform
