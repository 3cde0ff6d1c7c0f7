#pragma once

namespace platform {

// The status of an analytics progression event (0 is not a status).
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// "Undefined", "Start", "Complete", "Fail".
const char* ProgressionStatusName(ProgressionStatus status);

}  // namespace platform
