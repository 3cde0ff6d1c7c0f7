/*
 * Interface for things that accept a payment, whatever their concrete type.
 */
#pragma once

class IBuyable {
public:
    virtual ~IBuyable() = default;
    virtual void pay(float amount) = 0;
};
