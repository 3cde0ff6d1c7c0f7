/*
 * A bool kept in a data asset, with an empty refresh.
 */
#pragma once

#include "framework/variables/ScriptableVariable.h"

class BoolVariable : public ScriptableVariable {
public:
    bool value = false;
    void GetFromRemote() override {}
};
