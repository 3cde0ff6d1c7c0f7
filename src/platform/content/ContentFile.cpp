/*
 * Names the object from path in the base initialiser, before path_ moves the string away.
 */
#include "platform/content/ContentFile.h"

#include "platform/content/internal/PathStem.h"

namespace platform {

ContentFile::ContentFile(std::string path, std::string file)
    : Object(PathStem(path)), path_(std::move(path)), file_(std::move(file)) {}

}  // namespace platform
