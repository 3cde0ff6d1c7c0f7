#pragma once

#include <string>

#include "framework/variables/ScriptableVariable.h"

class IntVariable : public ScriptableVariable {
public:
    // Declared again on purpose: the int variable carries a name of its own.
    std::string name;
    int value = 0;
    void GetFromRemote() override {}
};
