/*
 * An int preference whose setter writes the store along with memory.
 */
#pragma once

#include "persistence/PrefData.h"

struct PrefIntData : PrefData<int> {
    void SetInt(int value) { SetVal(value); }
    int GetIntValue() const { return _val; }
};
