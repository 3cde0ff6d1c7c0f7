#pragma once

#include <string>

namespace platform {

// The name of a content path: the text after its last slash ("templates/ui/Button" gives
// "Button"); objects made from content files are named so.
std::string PathStem(const std::string& path);

}  // namespace platform
