#pragma once

#include <string>

#include "platform/content/DataAsset.h"

// A tuning value that a remote source may refresh; the refresh does nothing for now.
class ScriptableVariable : public platform::DataAsset {
public:
    std::string name;
    virtual void GetFromRemote() {}
};
