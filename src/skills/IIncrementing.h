#pragma once

// A property with a stored level of its own.
class IIncrementing {
public:
    virtual ~IIncrementing() = default;
    virtual int int_Level() const = 0;
    virtual int int_MaxLevel() const = 0;
    virtual float GetValue() = 0;
    virtual int increment() = 0;
    virtual void Reset() = 0;
    virtual void Save() = 0;
    virtual void Load() = 0;
};
