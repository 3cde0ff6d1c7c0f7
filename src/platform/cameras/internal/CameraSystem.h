#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/ObjectId.h"

namespace platform {

class Camera;
class CameraBrain;
class VirtualCamera;

// The cameras of a run: the enabled cameras, virtual cameras and brains, and the cameras step
// (after OnLateUpdate): every virtual camera places itself, then every brain follows the live
// one. One per Engine, owned by it. No game code runs in the step.
class CameraSystem {
public:
    static CameraSystem& Get();

    void AddCamera(const Camera& camera);
    void RemoveCamera(const Camera& camera);
    // Returns the activation stamp (later enables get larger ones).
    std::uint64_t AddVirtualCamera(const VirtualCamera& camera);
    void RemoveVirtualCamera(const VirtualCamera& camera);
    void AddBrain(const CameraBrain& brain);
    void RemoveBrain(const CameraBrain& brain);

    Camera* Main() const;
    // The live virtual camera: the highest priority, then the latest enabled; null when none.
    VirtualCamera* Live() const;

    void Step();
    void Reset();

private:
    std::vector<ObjectId> cameras_;
    std::vector<ObjectId> virtualCameras_;
    std::vector<ObjectId> brains_;
    std::uint64_t nextActivation_ = 1;
};

}  // namespace platform
