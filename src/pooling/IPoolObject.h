#pragma once

namespace Orbek::Extra::Pooling {

class ScriptableObjectPool;

// Told when its object is created, taken, given back and dropped by a ScriptableObjectPool.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual void OnCreate() = 0;
    virtual void OnFetch() = 0;
    virtual void OnRelease() = 0;
    virtual void OnPoolObjectDestroy() = 0;
    virtual void setPool(ScriptableObjectPool* pool) = 0;
};

}  // namespace Orbek::Extra::Pooling
