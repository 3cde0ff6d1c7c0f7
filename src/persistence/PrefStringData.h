/*
 * A string preference whose setter writes the store along with memory.
 */
#pragma once

#include <string>

#include "persistence/PrefData.h"

struct PrefStringData : PrefData<std::string> {
    void SetString(const std::string& value) { SetVal(value); }
    const std::string& GetStringValue() const { return _val; }
};
