/*
 * Turns analytics calls into event lines and keeps one process-wide flag saying whether Initialize
 * has run. The flag blocks nothing: it is returned by IsInitialized and copied into each
 * progression event.
 */
#include "platform/services/Analytics.h"

#include "platform/loop/Engine.h"
#include "platform/services/ServiceEventFile.h"

namespace platform {
namespace {

bool g_initialized = false;
// The constant exists for its initialiser, which registers the reset.
const bool kRunReset = Engine::AddRunReset([] { g_initialized = false; });

}  // namespace

void Analytics::Initialize() {
    g_initialized = true;
    ServiceEventFile::Append("analytics", "initialise");
}

bool Analytics::IsInitialized() { return g_initialized; }

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
    ServiceEventFile::Append("analytics", "progression",
                             {{"status", std::string_view(ProgressionStatusName(status))},
                              {"statusCode", static_cast<std::int64_t>(status)},
                              {"progression", progression},
                              {"initialised", g_initialized}});
}

}  // namespace platform
