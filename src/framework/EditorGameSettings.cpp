/*
 * Describes the game settings asset and its controller enum to the reflection system, so that both
 * can be handled by name.
 */
#include "framework/EditorGameSettings.h"

#include "platform/reflection/TypeBuilder.h"

// Each enumerator is listed by hand; a new one needs its own line here to be known by name.
STRONDEL_REGISTER_ENUM(Orbek::Managers::ControllerType, "ControllerType")
    .Value("None", Orbek::Managers::ControllerType::None)
    .Value("Tap", Orbek::Managers::ControllerType::Tap)
    .Value("HoldDown", Orbek::Managers::ControllerType::HoldDown)
    .Value("Swipe", Orbek::Managers::ControllerType::Swipe)
    .Value("Swerve", Orbek::Managers::ControllerType::Swerve)
    .Value("HorizontalSwerve", Orbek::Managers::ControllerType::HorizontalSwerve);

STRONDEL_REGISTER(EditorGameSettings, "EditorGameSettings", platform::TypeKind::DataAsset)
    .Field("controllerType", &EditorGameSettings::controllerType)
    .Field("startFromGameScene", &EditorGameSettings::startFromGameScene)
    .Field("failPanelAppearTime", &EditorGameSettings::failPanelAppearTime)
    .Field("successPanelAppearTime", &EditorGameSettings::successPanelAppearTime);
