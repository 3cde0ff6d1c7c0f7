/*
 * Registers the settings asset and its four fields, so that the reflection layer can reach them
 * under the same names as in the class.
 */
#include "framework/boot/EditorGameSettings.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(EditorGameSettings, "EditorGameSettings", platform::TypeKind::DataAsset)
    .Field("controllerType", &EditorGameSettings::controllerType)
    .Field("startFromGameScene", &EditorGameSettings::startFromGameScene)
    .Field("failPanelAppearTime", &EditorGameSettings::failPanelAppearTime)
    .Field("successPanelAppearTime", &EditorGameSettings::successPanelAppearTime);
