#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "pooling/IPoolObject.h"
#include "pooling/ScriptableObjectPool.h"

// The minimal pooled behaviour: gives its object back to its pool whenever it is deactivated.
class DummyPoolObject : public platform::Behaviour, public Orbek::Extra::Pooling::IPoolObject {
public:
    platform::Handle<Orbek::Extra::Pooling::ScriptableObjectPool> pool;

    void OnCreate() override {}
    void OnFetch() override {}
    void OnRelease() override {}
    void OnPoolObjectDestroy() override {}
    void setPool(Orbek::Extra::Pooling::ScriptableObjectPool* newPool) override { pool = newPool; }

    void OnDisable() override;
};
