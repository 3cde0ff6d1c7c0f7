/*
 * Gives each progression status a fixed text name.
 */
#include "platform/services/ProgressionStatus.h"

namespace platform {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined:
            return "Undefined";
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // A value outside the enumerators, such as 4, reads the same as Undefined; only its number
    // tells them apart.
    return "Undefined";
}

}  // namespace platform
