/*
 * Tests how WriteAheadLog tells a damaged SQLite log from one that merely ends early. RealLog has
 * SQLite write a genuine log, and the test cuts or alters copies of it, passing each to Damage
 * with the expected message, or null where the log is still usable. DamageOfFile is then checked
 * against a file that is absent and one with a changed header.
 */
#include "platform/store/WriteAheadLog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using engine::WriteAheadLog;

namespace {

// The log SQLite itself leaves beside a file after three commits (kept at close, as a kill keeps it).
std::string RealLog(const testsupport::TempDir& dir) {
    const std::string path = dir.file("prefs.db");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Without this, closing the last connection would checkpoint the log into the database and
    // delete the -wal file that is read below.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"
                     "INSERT INTO prefs VALUES ('curr_level', 2); INSERT INTO prefs VALUES ('coins', 9);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    return testsupport::ReadText(path + "-wal");
}

TEST(WriteAheadLog, DamageIsAHeaderOrAFirstFrameThatFailsItsChecksNeverATornTail) {
    testsupport::TempDir dir;
    const std::string log = RealLog(dir);
    // 4096 is SQLite's default page size. Each frame is a 24-byte header followed by one page,
    // 4120 bytes, and the offsets below depend on it.
    const size_t pageSize = 4096, frame = WriteAheadLog::kFrameHeaderSize + pageSize;
    ASSERT_GE(log.size(), WriteAheadLog::kHeaderSize + 3 * frame);
    // XOR with a nonzero value changes the byte whatever it held, so no case can pass by leaving
    // the log as it was.
    auto flipped = [&](size_t at) {
        std::string s = log;
        s[at] = static_cast<char>(s[at] ^ 0x5A);
        return s;
    };
    std::string stale = log;  // the first frame of a previous cycle: its salts are not the header's
    // Bytes 8 to 15 of a frame header hold the two salts, so this alters the first one only.
    stale[WriteAheadLog::kHeaderSize + 8] = static_cast<char>(stale[WriteAheadLog::kHeaderSize + 8] + 1);
    // Byte 12 lies behind the magic number, so that case is still recognised as a log and fails
    // only on the checksum. The change in the third frame, at 2 * 4120 + 50 past the header, is no
    // damage because the frames before it still read.
    struct Case {
        const char* what;
        std::string bytes;
        const char* damage;  // null: SQLite reads it as it is
    } cases[] = {
        {"SQLite's own", log, nullptr},
        {"empty", "", nullptr},
        {"cut inside the header", log.substr(0, 20), "it is shorter than its header"},
        {"another file", std::string(4096, 'x'), "its header is not a log's"},
        {"a header byte changed", flipped(12), "its header fails its checksum"},
        {"the first frame's page changed", flipped(WriteAheadLog::kHeaderSize + 24 + 100),
         "its first frame fails its checksum"},
        {"cut inside the first frame", log.substr(0, WriteAheadLog::kHeaderSize + 500), nullptr},
        {"cut inside the second frame", log.substr(0, WriteAheadLog::kHeaderSize + frame + 700), nullptr},
        {"a later frame changed", flipped(WriteAheadLog::kHeaderSize + 2 * frame + 50), nullptr},
        {"a first frame of the previous cycle", stale, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> damage = WriteAheadLog::Damage(c.bytes);
        if (c.damage)
            EXPECT_EQ(damage, std::string(c.damage)) << c.what;
        else
            EXPECT_EQ(damage, std::nullopt) << c.what;
    }
    // From the file: none is none, and only the head is read.
    EXPECT_EQ(WriteAheadLog::DamageOfFile(dir.file("absent-wal")), std::nullopt);
    testsupport::WriteText(dir.file("bad-wal"), flipped(12));
    EXPECT_EQ(WriteAheadLog::DamageOfFile(dir.file("bad-wal")), std::string("its header fails its checksum"));
}

}  // namespace
