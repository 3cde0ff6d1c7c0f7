#pragma once

#include "platform/objects/Behaviour.h"
#include "pooling/PoolID.h"

namespace Orbek::Managers {
class PoolingManager;
}

namespace Orbek::Managers::Pool {

// Carried by every pooled object: knows its pool, returns itself when deactivated (when asked
// to), and can deactivate itself a while after each activation.
class PoolElement : public platform::Behaviour {
public:
    PoolID poolId = PoolID::Currency;
    bool goBackOnDisable = false;
    bool isApplicationQuitting = false;
    bool autodisable = false;
    bool CanCollect = false;
    bool crate = false;
    float cd = 0.0f;

    PoolID PoolId() const { return poolId; }
    void SetPoolId(PoolID id) { poolId = id; }

    void Initialize(bool gBackOnDisable, PoolID id);
    void GoBackToPool();
    void Deactivator();
    void CanCollectable();
    void CancelDisable();

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnAppQuit() override;
    void OnDestroy() override;

    // Set while the element waits in its pool's queue (kept by the pooling manager).
    bool IsQueued() const { return queued_; }

private:
    friend class Orbek::Managers::PoolingManager;
    void ResetCrate(bool canCollect);

    bool queued_ = false;
};

}  // namespace Orbek::Managers::Pool
