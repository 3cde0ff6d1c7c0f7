#include "platform/content/ContentFile.h"

namespace platform {
namespace {

std::string Stem(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ContentFile::ContentFile(std::string path, std::string file)
    : Object(Stem(path)), path_(std::move(path)), file_(std::move(file)) {}

}  // namespace platform
