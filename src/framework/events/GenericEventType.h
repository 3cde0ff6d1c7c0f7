/*
 * Says what a GenericEventArg is about; OnGameStateChanged is the default there.
 */
#pragma once

#include <cstdint>

enum class GenericEventType : std::int32_t {
    OnGameStateChanged = 0,
    OnContainerAdd = 1,
    OnContainerRemove = 2,
    OnContainerFillStateChanged = 3,
};
