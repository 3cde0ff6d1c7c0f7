#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/ContentLibrary.h"

namespace testsupport {

// A throw-away content folder: write a few JSON files, then load them as the current content.
class ContentFixture {
public:
    ContentFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "strondel-content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
        root_ = pattern;
    }
    ~ContentFixture() {
        if (platform::ContentLibrary::Current() == library_.get()) platform::ContentLibrary::SetCurrent(nullptr);
        library_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ContentFixture(const ContentFixture&) = delete;
    ContentFixture& operator=(const ContentFixture&) = delete;

    // `relative` like "templates/Bullet.json".
    void Write(const std::string& relative, const std::string& json) {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

    // Loads every file (the first problem throws) and makes the library current.
    platform::ContentLibrary& Load() {
        library_ = std::make_unique<platform::ContentLibrary>(root_.string());
        library_->LoadOrThrow();
        platform::ContentLibrary::SetCurrent(library_.get());
        return *library_;
    }

    platform::ContentLibrary& library() { return *library_; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<platform::ContentLibrary> library_;
};

}  // namespace testsupport
