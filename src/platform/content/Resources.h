#pragma once

#include <string_view>
#include <vector>

#include "platform/content/ContentLibrary.h"

namespace platform {

// The resources folders of the current content (content/resources/<folder>/): every asset of a
// type in a folder, subfolders included. Empty when no content is loaded.
class Resources {
public:
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        ContentLibrary* content = ContentLibrary::Current();
        return content ? content->LoadAll<T>(folder) : std::vector<T*>{};
    }
};

}  // namespace platform
