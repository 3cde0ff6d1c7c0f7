/*
 * Holds one boolean, false by default, that GetFromRemote leaves unchanged.
 */
#pragma once

#include "framework/ScriptableVariable.h"

class BoolVariable : public ScriptableVariable {
public:
    bool value = false;
    void GetFromRemote() override {}
};
