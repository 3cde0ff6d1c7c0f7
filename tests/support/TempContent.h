#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"

namespace testsupport {

// A content folder in a fresh temporary directory (".../<unique>/content"), removed afterwards.
// Tests write their fixture files into it and load it as the current content.
class TempContent {
public:
    TempContent() {
        static std::atomic<int> counter{0};
        base_ = std::filesystem::temp_directory_path() /
                ("strondel-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(base_);
        root_ = base_ / "content";
        std::filesystem::create_directories(root_);
    }
    ~TempContent() {
        if (library_ && platform::ContentLibrary::Current() == library_.get()) {
            platform::ContentLibrary::SetCurrent(nullptr);
        }
        library_.reset();
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    std::string root() const { return root_.string(); }
    std::string base() const { return base_.string(); }

    // Writes `text` to content/<relative> (folders made as needed).
    void Write(const std::string& relative, const std::string& text) {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Loads the folder, collecting problems, and makes it the current content.
    platform::ContentLibrary& Load() {
        library_ = std::make_unique<platform::ContentLibrary>(root());
        check_ = std::make_unique<platform::ContentCheck>(library_.get());
        library_->Load(*check_);
        platform::ContentLibrary::SetCurrent(library_.get());
        return *library_;
    }
    // Loads the folder, throws the first problem as ContentError, and makes it the current content.
    platform::ContentLibrary& LoadOrThrow() {
        library_ = std::make_unique<platform::ContentLibrary>(root());
        check_ = std::make_unique<platform::ContentCheck>(library_.get());
        library_->LoadOrThrow();
        platform::ContentLibrary::SetCurrent(library_.get());
        return *library_;
    }
    platform::ContentLibrary& library() { return *library_; }
    platform::ContentCheck& check() { return *check_; }

private:
    std::filesystem::path base_;
    std::filesystem::path root_;
    std::unique_ptr<platform::ContentLibrary> library_;
    std::unique_ptr<platform::ContentCheck> check_;
};

}  // namespace testsupport
