/*
 * A float preference whose setter writes the store along with memory.
 */
#pragma once

#include "persistence/PrefData.h"

struct PrefFloatData : PrefData<float> {
    void SetFloat(float value) { SetVal(value); }
    float GetFloatValue() const { return _val; }
};
