#pragma once

namespace Orbek::Utility {

// Stand-in for a remote-configuration client. Remote values are not fetched yet; the variable
// assets refresh themselves through RemoteConfigGetter.
class RemoteConfigManager {};

}  // namespace Orbek::Utility
