#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiText.h"

namespace Orbek::Strondel {

// The chapter title: "Chapter " and the number of levels won plus one (the "LEVEL_" preference
// the win panel counts up), written when it starts and every time it is enabled.
class LevelWriter : public platform::Behaviour {
public:
    platform::Handle<platform::UiText> Level;

    void OnStart() override { Write(); }
    void OnEnable() override { Write(); }
    void Write();

    static constexpr const char* kLevelsWonKey = "LEVEL_";
};

}  // namespace Orbek::Strondel
