/*
 * A float kept in a data asset, with an empty refresh.
 */
#pragma once

#include "framework/variables/ScriptableVariable.h"

class FloatVariable : public ScriptableVariable {
public:
    float value = 0.0f;
    void GetFromRemote() override {}
};
