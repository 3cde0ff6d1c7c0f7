/*
 * Defines a float-valued variable asset whose remote fetch leaves the value untouched.
 */
#pragma once

#include "framework/ScriptableVariable.h"

class FloatVariable : public ScriptableVariable {
public:
    float value = 0.0f;
    void GetFromRemote() override {}
};
