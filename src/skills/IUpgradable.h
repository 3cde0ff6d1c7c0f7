/*
 * Pure interface for levelled purchases: queries about cost, progress and value sit beside calls
 * that pay, upgrade or reset. It holds no state and gives no default behaviour, so a concrete
 * class must define every operation.
 */
#pragma once

namespace Qo::Data::Incremental {

// Something bought level by level, possibly in part payments.
class IUpgradable {
public:
    // Virtual, so that an implementation can be deleted through an IUpgradable pointer.
    virtual ~IUpgradable() = default;
    virtual bool NextLevelExists() const = 0;
    virtual float NextLevelCost() const = 0;
    virtual float PercentageLeftToNextLevel() const = 0;
    virtual float PercentagePaid() const = 0;
    virtual float PercentageValue() const = 0;
    virtual bool Upgrade() = 0;
    virtual void partialPay(float amount) = 0;
    virtual void setPartiallyPaid(float amount) = 0;
    virtual void setPartiallyPaidByPercent(float amount) = 0;
    virtual void Reset() = 0;
    virtual void add(float amount) = 0;
    virtual float getMaxValue() const = 0;
    virtual float getCurrentValue() const = 0;
    virtual int getCurrentLevel() const = 0;
    virtual void clear() = 0;
    virtual float CostLeftToNextLevel() const = 0;
};

}  // namespace Qo::Data::Incremental
