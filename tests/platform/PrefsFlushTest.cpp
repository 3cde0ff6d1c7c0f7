/*
 * Checks at which moments an engine commits the current store: at the end of a step, on pause, on
 * losing focus and at shutdown. The test sets a key through one store, then looks for it through a
 * second store opened on the same path, so a value counts only once it has reached the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/loop/Engine.h"
#include "platform/store/Prefs.h"

namespace {

std::string TempStore(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("strondel-flush-") + std::to_string(::getpid()) + "-" + name + ".db"))
        .string();
}

// What another process would read from the file right now.
int ReadBack(const std::string& path, const char* key) {
    auto other = platform::Prefs::Open(path);
    // -1 means "not on disk": the test stores 1 to 4, so it cannot be mistaken for a value.
    return other->GetInt(key, -1);
}

}  // namespace

TEST(PrefsFlush, TheEngineCommitsAtTheEndOfEachFrameAndAtOnceOnPauseFocusLossAndQuit) {
    const std::string path = TempStore("engine");
    std::filesystem::remove(path);
    auto prefs = platform::Prefs::Open(path);
    // The engine is handed no store, so it has to find this one through the current pointer.
    platform::Prefs::SetCurrent(prefs.get());
    {
        platform::Engine engine;
        prefs->SetInt("frame", 1);
        EXPECT_EQ(ReadBack(path, "frame"), -1) << "not committed before the frame ends";
        engine.Step();
        EXPECT_EQ(ReadBack(path, "frame"), 1);

        prefs->SetInt("pause", 2);
        engine.SendAppPause(true);
        EXPECT_EQ(ReadBack(path, "pause"), 2);

        prefs->SetInt("focus", 3);
        engine.SendAppFocus(true);
        EXPECT_EQ(ReadBack(path, "focus"), -1) << "regaining focus commits nothing";
        engine.SendAppFocus(false);
        EXPECT_EQ(ReadBack(path, "focus"), 3);

        prefs->SetInt("quit", 4);
        engine.Shutdown();
        EXPECT_EQ(ReadBack(path, "quit"), 4);
    }
    platform::Prefs::SetCurrent(nullptr);
    prefs.reset();
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
}
