/*
 * Tests a key-value store that keeps typed entries in memory and writes them to an SQLite file on
 * Save. Most tests write through one store, let it go out of scope and open a second one on the
 * same path, so that what they read back came from the file. Others prepare the file first, with
 * garbage bytes, with rows inserted through sqlite3 or with writing blocked, and then check both
 * the values and the log. LogCapture is created before the store in those tests, since opening the
 * file already logs.
 */
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "tests/support/Process.h"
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
        // Set after the Save, so it exists only in this store's memory and is gone when the scope
        // ends: closing a store does not save for the caller.
        s.SetInt("lost", 1);  // never saved
    }
    PreferenceStore again(path);
    EXPECT_EQ(again.GetInt("curr_level", 1), 4);
    EXPECT_FLOAT_EQ(again.GetFloat("init_ads_delay", 1), 0.1f);
    EXPECT_EQ(again.GetString("first_start_day"), "Tuesday, 29 December 2026");
    EXPECT_FALSE(again.HasKey("lost"));
}

// Writing what a key holds already leaves nothing to save; another value, another type, or the
// other zero does.
TEST(PreferenceStoreTest, WritingTheValueAKeyHoldsLeavesNothingPending) {
    testsupport::TempDir dir;
    PreferenceStore s(dir.file("prefs.db"));
    s.SetInt("curr_level", 4);
    s.SetFloat("zero", 0.0f);
    ASSERT_TRUE(s.Save());
    s.SetInt("curr_level", 4);
    s.SetFloat("zero", 0.0f);
    EXPECT_FALSE(s.hasPendingWrites());
    // 0.0f == -0.0f is true in C++, so a plain float comparison would take this for an unchanged
    // value and lose the sign.
    s.SetFloat("zero", -0.0f);
    EXPECT_TRUE(s.hasPendingWrites());
    ASSERT_TRUE(s.Save());
    // The text looks like the stored int 4, but the type is part of what a key holds, so this
    // counts as a change and replaces the int.
    s.SetString("curr_level", "4");
    EXPECT_TRUE(s.hasPendingWrites());
    ASSERT_TRUE(s.Save());
    PreferenceStore again(dir.file("prefs.db"));
    EXPECT_EQ(again.GetString("curr_level"), "4");
}

TEST(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    PreferenceStore s("");
    s.SetString("name", "x");
    EXPECT_EQ(s.GetInt("absent", 7), 7);
    // The key exists as a string, so a read as another type gives the caller's default and leaves
    // the entry in place.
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
        // The delete and the overwrite go out in one Save, after both keys have already reached
        // the file, so the file must lose one row and update the other.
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
        // 7919 is 239 modulo 256, so the bytes run 0, 239, 222 and so on. The first is not the 'S'
        // that starts an SQLite file, so the content cannot pass for a database.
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
    // The damaged file was moved away from path, so this Save and the reopening below work on a
    // fresh file under the original name.
    EXPECT_TRUE(s.Save());
    PreferenceStore again(path);
    EXPECT_EQ(again.GetInt("k"), 5);
}

}  // namespace

namespace {

// A store file whose rows were written by someone else, with the sqlite3 library itself.
void WriteRows(const std::string& path, const char* sql) {
    { PreferenceStore made(path); }
    // The store made above has created the prefs table and is closed again, so the rows go into a
    // table of the store's own layout.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(PreferenceStoreTest, RowsThatDoNotReadAsTheirTypeAreLeftOutOrClampedWithOneWarningEach) {
    testsupport::TempDir dir;
    const std::string path = dir.file("prefs.db");
    // The rows fall into three groups: those that convert exactly ('42' to 42, 3.0 to 3), those
    // out of range, which are clamped (10000000000 to INT_MAX, 1e300 to FLT_MAX), and those with
    // no value of their type ('abc', 2.5, 'x'), which are left out as if the key were absent.
    WriteRows(
        path,
        "INSERT INTO prefs VALUES ('abc', 'int', 'abc'), ('digits', 'int', '42'), ('wide', 'int', "
        "10000000000),"
        " ('whole', 'int', 3.0), ('half', 'int', 2.5), ('word', 'float', 'x'), ('huge', 'float', 1e300),"
        " ('blob', 'string', x'00ff'), ('n', 'int', 7)");
    LogCapture log;
    PreferenceStore s(path);
    EXPECT_FALSE(s.HasKey("abc"));
    EXPECT_EQ(s.GetInt("abc", 5), 5);
    EXPECT_EQ(s.GetInt("digits"), 42);
    EXPECT_EQ(s.GetInt("wide"), INT_MAX);
    EXPECT_EQ(s.GetInt("whole"), 3);
    EXPECT_FALSE(s.HasKey("half"));
    EXPECT_FALSE(s.HasKey("word"));
    EXPECT_FLOAT_EQ(s.GetFloat("huge"), FLT_MAX);
    // The length is given because the value starts with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(s.GetString("blob"), std::string("\0\xff", 2));
    EXPECT_EQ(s.GetInt("n"), 7);
    EXPECT_EQ(log.Count("preference store: \"abc\" holds \"abc\", not an int"), 1u);
    EXPECT_EQ(log.Count("preference store: \"wide\" 10000000000 is out of range"), 1u);
    EXPECT_EQ(log.Count("preference store: \"half\" holds 2.5, not an int"), 1u);
    EXPECT_EQ(log.Count("preference store: \"word\" holds \"x\", not a float"), 1u);
    EXPECT_EQ(log.CountType(LogType::Error), 0u);  // the file is not damaged: it is not moved aside
    EXPECT_TRUE(s.movedAsidePath().empty());

    // A read of another type warns once, however often it is made.
    s.SetString("title", "x");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.GetInt("title", 9), 9);
    EXPECT_EQ(log.Count("\"title\" holds a string, not an int; using 9"), 1u);
}

TEST(PreferenceStoreTest, AFileThatCannotBeWrittenIsReadAndKeepsTheWritesPending) {
    testsupport::TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
        PreferenceStore s(path);
        s.SetInt("curr_level", 3);
        ASSERT_TRUE(s.Save());
    }
    namespace fs = std::filesystem;
    // Root writes through permission bits; the immutable attribute stops it too.
    auto lock = [&](bool on) {
        if (geteuid() == 0)
            return testsupport::RunProcess("/usr/bin/chattr", {on ? "+i" : "-i", path}).exitCode == 0;
        fs::permissions(path, on ? fs::perms::owner_read : fs::perms::owner_read | fs::perms::owner_write);
        return true;
    };
    // Checks the effect and not just the call, since a file system may ignore the change. The lock
    // is undone before skipping so that the temporary directory can be removed.
    if (!lock(true) || access(path.c_str(), W_OK) == 0) {
        lock(false);
        GTEST_SKIP() << "this file system cannot make the store read-only";
    }
    LogCapture log;
    {
        PreferenceStore s(path);
        EXPECT_TRUE(s.readOnly());
        EXPECT_EQ(s.GetInt("curr_level", 1), 3);
        s.SetInt("curr_level", 4);
        EXPECT_FALSE(s.Save());
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(s.GetInt("curr_level", 1), 4);  // kept in memory
        EXPECT_TRUE(s.hasPendingWrites());
    }
    // One message covers the opening and both failed saves.
    EXPECT_EQ(log.Count("can be read but not written"), 1u);
    EXPECT_EQ(log.CountType(LogType::Error), 0u);
    // Must come before the directory is cleaned up, as an immutable file cannot be deleted. The 4
    // never left memory, so the file still gives 3.
    lock(false);
    EXPECT_EQ(PreferenceStore(path).GetInt("curr_level", 1), 3);
}

}  // namespace
