/*
 * Holds plain start-up settings; an untouched asset has no controller type, no start from the game
 * scene and zero panel delays.
 */
#pragma once

#include "framework/boot/ControllerType.h"
#include "platform/content/DataAsset.h"

// Start-up switches and panel delays.
class EditorGameSettings : public platform::DataAsset {
public:
    Orbek::Managers::ControllerType controllerType = Orbek::Managers::ControllerType::None;
    bool startFromGameScene = false;
    float failPanelAppearTime = 0.0f;
    float successPanelAppearTime = 0.0f;
};
