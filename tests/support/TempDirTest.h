/*
 * Gives each test its own directory, made in SetUp and deleted in TearDown, so a derived fixture
 * that overrides either must call the base version.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// A fixture with a fresh folder of its own under the test temp dir, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    explicit TempDirTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        std::string base = ::testing::TempDir();
        if (base.empty() || base.back() != '/') base += '/';
        std::string pattern = base + prefix_ + "-XXXXXX";
        // mkdtemp overwrites the X's in place, so `pattern` holds the real path only after this
        // call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "mkdtemp: " << std::strerror(errno);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;

private:
    std::string prefix_;
};

}  // namespace testsupport
