#pragma once
// The preference store: typed int, float and string values by string key, kept in an SQLite file.
// Writes stay pending in memory (and reads see them) until Save() commits them all in one
// transaction; the main loop saves when the application goes to the background or quits, so a
// kill loses what was not saved. Commits go to SQLite's log beside the file (`-wal`, with its index
// `-shm`); closing the store folds the log into the file, so after a graceful quit the file alone
// holds every save, and after a kill the log holds what the file does not.
//
// Only a file SQLite reports as damaged (not a database, corrupt) is moved aside, with its log and
// index (same name plus a timestamp, nothing deleted), and the store starts empty, with one error
// line. A damaged log is set aside the same way, with one warning, and the file's own contents are
// read. A file another program holds locked is waited for 2 s, then left as it is: the run plays
// from memory, with one warning. A file that can be read but not written (a read-only directory or
// file) is read, and the game's writes stay pending in memory, with one warning; one that cannot
// even be read leaves the run in memory only, the files untouched, with one warning.
//
// The file is outside input: a row whose value does not read as its type (text where an int is
// kept, an int beyond int's range) is left out, or clamped, with one warning naming the key; a read
// of a key that holds another type gives the default, with one warning.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Opens (or creates) the store at `path`; an empty path keeps it in memory only.
    explicit PreferenceStore(std::string path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store the game's static calls use (the one the application opened).
    static PreferenceStore* Current();
    static void SetCurrent(PreferenceStore* store);

    // A read of a key holding another type gives the default, as a missing key does.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    bool HasKey(const std::string& key) const;

    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits every pending write in one transaction. False (with an error line, the writes kept
    // pending) when the file cannot be written.
    bool Save();
    bool hasPendingWrites() const { return !pending_.empty(); }
    // The file can be read but not written: saves keep the writes pending.
    bool readOnly() const { return readOnly_; }

    // Every key with its value, pending writes included, in key order.
    const std::map<std::string, Value>& entries() const { return values_; }
    const std::string& path() const { return path_; }
    // Where a damaged file was moved at open, or empty.
    const std::string& movedAsidePath() const { return movedAside_; }

    // The rows of an open store's table, each checked against its type (what Load does; the fuzz
    // target calls it on hostile tables). False, with `error`, when the table cannot be read.
    static bool ReadRows(sqlite3* db, std::map<std::string, Value>& out, std::string* error);

private:
    // How long an open waits in all for another program's lock, and a save for another's commit.
    static constexpr std::chrono::milliseconds kBusyWait{2000};

    // SQLite's result code (SQLITE_OK, or the code of the first failure, with `error`).
    int Open(std::string* error);
    int OpenReadOnly(std::string* error);
    // The code of a failure (`code`, or the connection's last one) with its text in `error`.
    int Fail(int code, std::string* error);
    static int WaitWhileBusy(void* store, int attempts);
    void BecomeReadOnly();
    void KeepInMemory(const std::string& why);
    void SetDamagedLogAside();
    bool Load(std::string* error);
    void Close();
    void MoveAside(const std::string& reason);
    void Put(const std::string& key, Value v);
    static bool SameValue(const Value& a, const Value& b);
    // `slot`'s statement, prepared on first use and kept while the file is open: a round saves a
    // dozen times, and preparing costs more than the write.
    sqlite3_stmt* Prepared(sqlite3_stmt*& slot, const char* sql);
    // Runs `slot`'s statement once (prepared on first use); false, with `error`, when it fails.
    bool Step(sqlite3_stmt*& slot, const char* sql, std::string* error);

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::chrono::steady_clock::time_point busyUntil_;
    bool readOnly_ = false;
    bool inMemory_ = false;  // no file behind the values: an empty path, or a file that could not be made
    std::map<std::string, Value> values_;
    // Keys written or deleted since the last save. Writing the value a key holds already changes
    // nothing, so it leaves nothing to save (most writers save at once, many of them unchanged).
    std::set<std::string> pending_;
};

// Static access to the current store, for game code.
class Prefs {
public:
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static bool HasKey(const std::string& key);
    static void SetInt(const std::string& key, int v);
    static void SetFloat(const std::string& key, float v);
    static void SetString(const std::string& key, const std::string& v);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
