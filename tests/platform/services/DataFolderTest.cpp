// The installed data folder: found from the executable's bin folder when it holds the scenes,
// and $VILAREJO_DATA still wins over it.
#include "platform/services/DataFolder.h"

#include "platform/store/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

TEST(DataFolder, TheShareFolderBesideTheBinFolderIsFoundOnlyWhenItHoldsTheScenes) {
    TempFolder prefix;
    fs::create_directories(prefix / "bin");
    const fs::path exe = prefix / "bin" / "vilarejo";
    EXPECT_FALSE(installedDataFolder(exe)) << "no share/vilarejo yet";
    fs::create_directories(prefix / "share" / "vilarejo");
    EXPECT_FALSE(installedDataFolder(exe)) << "share/vilarejo without scenes/ is not the game's data";
    fs::create_directories(prefix / "share" / "vilarejo" / "scenes");
    ASSERT_TRUE(installedDataFolder(exe));
    EXPECT_EQ(*installedDataFolder(exe), (prefix / "share" / "vilarejo").lexically_normal());
    EXPECT_FALSE(installedDataFolder(fs::path()));
}

TEST(DataFolder, TheEnvironmentWinsAndTheTestsReadTheSourceTree) {
    // The tests run with VILAREJO_DATA set to the source tree.
    const char* env = std::getenv("VILAREJO_DATA");
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(defaultDataFolder(), fs::path(env));
    const std::string saved = env;
    unsetenv("VILAREJO_DATA");
    // The test executable is not installed, so the source tree it was built from is the data.
    EXPECT_EQ(defaultDataFolder(), fs::path(VILAREJO_SOURCE_DIR));
    setenv("VILAREJO_DATA", saved.c_str(), 1);
}
