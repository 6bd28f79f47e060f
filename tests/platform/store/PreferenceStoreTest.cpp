#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

TEST(PreferenceStoreTest, WritesArePendingUntilSaveAndReadsSeeThem) {
    testsupport::TempDir dir;
    std::string path = dir.file("prefs.db");
    {
        PreferenceStore s(path);
        s.SetInt("curr_level", 4);
        s.SetFloat("init_ads_delay", 0.1f);
        s.SetString("first_start_day", "Tuesday, 29 December 2026");
        EXPECT_EQ(s.GetInt("curr_level", 1), 4);
        EXPECT_TRUE(s.hasPendingWrites());
        ASSERT_TRUE(s.Save());
        s.SetInt("lost", 1);  // never saved
    }
    PreferenceStore again(path);
    EXPECT_EQ(again.GetInt("curr_level", 1), 4);
    EXPECT_FLOAT_EQ(again.GetFloat("init_ads_delay", 1), 0.1f);
    EXPECT_EQ(again.GetString("first_start_day"), "Tuesday, 29 December 2026");
    EXPECT_FALSE(again.HasKey("lost"));
}

TEST(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    PreferenceStore s("");
    s.SetString("name", "x");
    EXPECT_EQ(s.GetInt("absent", 7), 7);
    EXPECT_EQ(s.GetInt("name", 3), 3);
    EXPECT_FLOAT_EQ(s.GetFloat("name", 2.5f), 2.5f);
    EXPECT_TRUE(s.HasKey("name"));
}

TEST(PreferenceStoreTest, DeleteIsSavedLikeAWrite) {
    testsupport::TempDir dir;
    std::string path = dir.file("prefs.db");
    {
        PreferenceStore s(path);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.Save();
        s.DeleteKey("a");
        s.SetInt("b", 3);
        EXPECT_FALSE(s.HasKey("a"));
        s.Save();
    }
    PreferenceStore again(path);
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_EQ(again.GetInt("b"), 3);
}

TEST(PreferenceStoreTest, GarbageFileIsMovedAsideAndStoreStartsEmptyWithOneError) {
    testsupport::TempDir dir;
    std::string path = dir.file("prefs.db");
    {
        std::ofstream f(path, std::ios::binary);
        for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 7919) & 0xff));
    }
    LogCapture log;
    PreferenceStore s(path);
    EXPECT_EQ(log.CountType(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("moved aside"));
    EXPECT_TRUE(s.entries().empty());
    ASSERT_FALSE(s.movedAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(s.movedAsidePath()));
    // The new file works.
    s.SetInt("k", 5);
    EXPECT_TRUE(s.Save());
    PreferenceStore again(path);
    EXPECT_EQ(again.GetInt("k"), 5);
}

}  // namespace
