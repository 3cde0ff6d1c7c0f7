#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "framework/boot/ScriptableObjectSingleton.h"
#include "platform/store/Prefs.h"
#include "skills/IUpgradable.h"
#include "skills/UpgradeTag.h"

namespace Qo::Data::Incremental {

// A single upgradable amount (a tank, a capacity) with a level table and part payments towards
// the next level. T is the concrete asset type. Level and payment are stored under the asset's
// object name when Permenant.
template <class T>
class UpgradableProperty : public ScriptableObjectSingleton<T>, public IUpgradable {
public:
    // Index into Levels.
    int CurrentLevel = 0;
    float BaseValue = 0.0f;
    // Kept between 0 and MaxValue.
    float Value = 0.0f;
    float PartialPaid = 0.0f;
    bool Permenant = false;
    std::vector<UpgradeTag> Levels;

    float MaxValue() const {
        if (Levels.empty()) return BaseValue;
        return BaseValue * Levels[static_cast<std::size_t>(ClampIndex(CurrentLevel))].multiplier;
    }
    int NextLevel() const { return CurrentLevel == INT_MAX ? INT_MAX : CurrentLevel + 1; }

    bool NextLevelExists() const override { return !Levels.empty() && CurrentLevel < LastIndex(); }
    // -1 when there is no next level.
    float NextLevelCost() const override {
        if (Levels.empty() || CurrentLevel >= LastIndex()) return -1.0f;
        return Levels[static_cast<std::size_t>(ClampIndex(CurrentLevel + 1))].cost;
    }
    float CostLeftToNextLevel() const override { return NextLevelExists() ? NextLevelCost() - PartialPaid : -1.0f; }
    // The shares below are 0 when there is no positive cost or maximum to divide by.
    float PercentageLeftToNextLevel() const override { return Share(CostLeftToNextLevel(), NextLevelCost()); }
    float PercentagePaid() const override { return Share(PartialPaid, NextLevelCost()); }
    float PercentageValue() const override { return Share(Value, MaxValue()); }

    bool Upgrade() override {
        if (CurrentLevel >= LastIndex()) return false;
        ++CurrentLevel;
        if (Permenant) {
            Save();
            Reset();
        }
        UpgradeSignal();
        return true;
    }

    // Adds to the payment and gains every level it now covers. A payment that only equals the
    // next cost does not gain the level.
    void partialPay(float amount) override {
        PartialPaid += amount;
        do {
            if (NextLevelExists() && PartialPaid > NextLevelCost()) {
                PartialPaid -= NextLevelCost();
                Upgrade();
            } else if (Permenant) {
                Save();
            }
            ValueChangeSignal();
        } while (NextLevelExists() && PartialPaid > NextLevelCost());
    }
    void setPartiallyPaid(float amount) override { partialPay(amount - PartialPaid); }
    void setPartiallyPaidByPercent(float amount) override { partialPay(NextLevelCost() * amount - PartialPaid); }

    void add(float amount) override {
        Value = std::clamp(Value + amount, 0.0f, std::max(0.0f, MaxValue()));
        ValueChangeSignal();
    }
    // Reloads level and payment, then refills Value.
    void Reset() override {
        LoadFromPlayerPrefs();
        Value = MaxValue();
    }
    void clear() override {
        CurrentLevel = 0;
        Value = 0.0f;
        PartialPaid = 0.0f;
        Save();
    }
    float getMaxValue() const override { return MaxValue(); }
    float getCurrentValue() const override { return Value; }
    int getCurrentLevel() const override { return NextLevel(); }

    void Save() {
        if (platform::Prefs* prefs = platform::Prefs::Current()) {
            prefs->SetInt(LevelKey(), CurrentLevel);
            prefs->SetFloat(PartialPaidKey(), PartialPaid);
        }
    }
    void LoadFromPlayerPrefs() {
        if (const platform::Prefs* prefs = platform::Prefs::Current()) {
            CurrentLevel = prefs->GetInt(LevelKey(), CurrentLevel);
            PartialPaid = prefs->GetFloat(PartialPaidKey(), PartialPaid);
        }
    }

    std::string LevelKey() const { return this->GetName() + "_UpgradableProperty_Level"; }
    std::string PartialPaidKey() const { return this->GetName() + "_UpgradableProperty_PartialPaid"; }

    void OnAssetEnable() override { Reset(); }

protected:
    UpgradableProperty() = default;

    // After a level is gained.
    virtual void UpgradeSignal() = 0;
    // After Value or the payment changed.
    virtual void ValueChangeSignal() = 0;

private:
    int LastIndex() const { return static_cast<int>(Levels.size()) - 1; }
    // A stored level outside the table reads the nearest entry.
    int ClampIndex(int index) const { return std::clamp(index, 0, std::max(0, LastIndex())); }
    static float Share(float part, float whole) { return whole > 0.0f ? part / whole : 0.0f; }
};

}  // namespace Qo::Data::Incremental
