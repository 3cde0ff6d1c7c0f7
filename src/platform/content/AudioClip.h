#pragma once

#include <string>

#include "platform/content/ContentFile.h"

namespace platform {

// A sound referenced from content as {"sound": "ui/Click"}: content/sounds/ui/Click.wav.
class AudioClip final : public ContentFile {
public:
    AudioClip(std::string path, std::string file) : ContentFile(std::move(path), std::move(file)) {}
};

}  // namespace platform
