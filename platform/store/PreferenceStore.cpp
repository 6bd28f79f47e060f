#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cctype>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/OutsideValue.h"
#include "platform/store/WriteAheadLog.h"

namespace engine {

namespace {

PreferenceStore* g_current = nullptr;

// Runs a statement with no parameters; fills `error` on failure and returns SQLite's code.
int Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return rc;
}

std::string Timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

constexpr const char* kSource = "preference store";

// A stored value as a warning shows it.
std::string Describe(sqlite3_stmt* q, int column) {
    switch (sqlite3_column_type(q, column)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(q, column));
        case SQLITE_FLOAT:
            return OutsideValue::Text(sqlite3_column_double(q, column));
        case SQLITE_TEXT: {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q, column));
            return "\"" + std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(q, column))) +
                   "\"";
        }
        case SQLITE_BLOB:
            return "a blob of " + std::to_string(sqlite3_column_bytes(q, column)) + " bytes";
        default:
            return "no value";
    }
}

std::string ColumnText(sqlite3_stmt* q, int column) {
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q, column));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(q, column))) : std::string();
}

// The int of a row kept as "int": an integer, a text holding one, or a real with no fraction.
std::optional<int64_t> RowInt(sqlite3_stmt* q, int column) {
    switch (sqlite3_column_type(q, column)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(q, column);
        case SQLITE_TEXT:
            return OutsideValue::ParseInt(ColumnText(q, column));
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(q, column);
            if (std::trunc(d) == d && std::fabs(d) < 9e18) return static_cast<int64_t>(d);
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// The number of a row kept as "float".
std::optional<double> RowReal(sqlite3_stmt* q, int column) {
    switch (sqlite3_column_type(q, column)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_column_double(q, column);
        case SQLITE_TEXT:
            return OutsideValue::ParseReal(ColumnText(q, column));
        default:
            return std::nullopt;
    }
}

// A path as an SQLite file URI, every character that could be read as URI syntax escaped.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?immutable=1";
}

// The file exists and it, or its directory, cannot be written.
bool ReadableButNotWritable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return false;
    std::string dir = fs::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    return access(path.c_str(), R_OK) == 0 &&
           (access(path.c_str(), W_OK) != 0 || access(dir.c_str(), W_OK) != 0);
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    // A store in memory only is its map of values: there is no file to open or commit to.
    inMemory_ = path_.empty();
    if (inMemory_) return;
    SetDamagedLogAside();
    std::string error;
    const int code = Open(&error);
    if (code == SQLITE_OK) return;
    Close();
    values_.clear();
    switch (code & 0xFF) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            MoveAside(error);  // damage, as SQLite itself reports it
            return;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            // Another program holds the file: it is not ours to change, and it is not damaged.
            KeepInMemory("is locked by another program (" + error + ")");
            return;
        default:
            // Rights, a missing directory, a full disk: the file may still be read.
            if (OpenReadOnly(&error) == SQLITE_OK) return;
            Close();
            values_.clear();
            KeepInMemory("cannot be opened (" + error + ")");
            return;
    }
}

PreferenceStore::~PreferenceStore() {
    if (g_current == this) g_current = nullptr;
    Close();
}

PreferenceStore* PreferenceStore::Current() {
    return g_current;
}
void PreferenceStore::SetCurrent(PreferenceStore* store) {
    g_current = store;
}

int PreferenceStore::WaitWhileBusy(void* store, int) {
    auto* self = static_cast<PreferenceStore*>(store);
    if (std::chrono::steady_clock::now() >= self->busyUntil_) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 1;
}

int PreferenceStore::Fail(int code, std::string* error) {
    if (code == SQLITE_OK) code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
    if (error && error->empty()) *error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return code == SQLITE_OK ? SQLITE_ERROR : code;
}

int PreferenceStore::Open(std::string* error) {
    error->clear();
    if (ReadableButNotWritable(path_)) return OpenReadOnly(error);
    const int opened = sqlite3_open_v2(
        path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) return Fail(opened, error);
    // Until the file has been read, closing must not fold the log in: SQLite would remove the log
    // of a file it cannot read, and with it the saves it may hold.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A store another program holds is waited for, 2 s at most over the whole open, then left alone.
    busyUntil_ = std::chrono::steady_clock::now() + kBusyWait;
    sqlite3_busy_handler(db_, &PreferenceStore::WaitWhileBusy, this);
    // A new file is set up (turned to WAL, its table made) without waiting on the disk: it holds
    // nothing yet, and a file damaged by a crash at this point is moved aside at the next start
    // like any other. On a file made before, both steps change nothing.
    for (const char* sql : {"PRAGMA synchronous=OFF", "PRAGMA journal_mode=WAL",
                            "CREATE TABLE IF NOT EXISTS prefs ("
                            " key TEXT PRIMARY KEY NOT NULL,"
                            " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
                            " value NOT NULL)",
                            // Then WAL with normal sync: a committed save survives the game
                            // crashing or being killed (the log is in the system's hands at once)
                            // and the file is never left damaged; only a power cut may take back
                            // the last few saves, which are synced when the log is folded in.
                            // Syncing every commit instead would wait on the disk a dozen times a
                            // level.
                            "PRAGMA synchronous=NORMAL"}) {
        if (const int rc = Exec(db_, sql, error); rc != SQLITE_OK) return Fail(rc, error);
    }
    if (!Load(error)) return Fail(SQLITE_OK, error);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Saves in play wait for another program's commit as long, each on its own.
    sqlite3_busy_timeout(db_, static_cast<int>(kBusyWait.count()));
    return SQLITE_OK;
}

int PreferenceStore::OpenReadOnly(std::string* error) {
    // A journal that cannot be created (a read-only directory) keeps a plain read-only open from
    // reading the file; as an unchanging file it still reads. A graceful quit folds the log into
    // the file, so the file alone holds every save.
    int code = SQLITE_CANTOPEN;
    for (bool immutable : {false, true}) {
        Close();
        error->clear();
        const std::string file = immutable ? FileUri(path_) : path_;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
        if (const int opened = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr); opened != SQLITE_OK) {
            code = Fail(opened, error);
            continue;
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        busyUntil_ = std::chrono::steady_clock::now() + kBusyWait;
        sqlite3_busy_handler(db_, &PreferenceStore::WaitWhileBusy, this);
        if (Load(error)) {
            BecomeReadOnly();
            return SQLITE_OK;
        }
        code = Fail(SQLITE_OK, error);
        // Damage and another program's lock are the same for every way of opening.
        const int primary = code & 0xFF;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_BUSY ||
            primary == SQLITE_LOCKED)
            break;
    }
    return code;
}

void PreferenceStore::KeepInMemory(const std::string& why) {
    inMemory_ = true;
    Log::Warning("preference store " + path_ + " " + why +
                 ": this run's progress is kept in memory only, and the files are left as they are");
}

void PreferenceStore::BecomeReadOnly() {
    if (readOnly_) return;
    readOnly_ = true;
    Log::Warning("preference store " + path_ +
                 " can be read but not written: progress is read, and the game's writes are kept in memory "
                 "only");
}

bool PreferenceStore::ReadRows(sqlite3* db, std::map<std::string, Value>& out, std::string* error) {
    Statement q(db, "SELECT key, type, value FROM prefs");
    if (!q) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    out.clear();
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(q.stmt, 0) == SQLITE_NULL) {
            OutsideValue::WrongType(kSource, "", "a row without a key", "a key",
                                    "nothing (the row is left out)");
            continue;
        }
        const std::string key = ColumnText(q.stmt, 0);
        const std::string type = ColumnText(q.stmt, 1);
        auto wrong = [&](const char* wanted) {
            OutsideValue::WrongType(kSource, key, Describe(q.stmt, 2), wanted, "the game's default");
        };
        if (type == "int") {
            if (std::optional<int64_t> v = RowInt(q.stmt, 2))
                out[key] = OutsideValue::ClampInt(kSource, key, *v, INT_MIN, INT_MAX);
            else
                wrong("an int");
        } else if (type == "float") {
            std::optional<double> v = RowReal(q.stmt, 2);
            if (v && !std::isnan(*v))
                out[key] = OutsideValue::ClampFloat(kSource, key, *v, -FLT_MAX, FLT_MAX, 0.0f);
            else
                wrong("a float");
        } else if (type == "string") {
            if (sqlite3_column_type(q.stmt, 2) != SQLITE_NULL)
                out[key] = ColumnText(q.stmt, 2);
            else
                wrong("a string");
        } else {
            OutsideValue::WrongType(kSource, key, "the type \"" + type + "\"", "int, float or string",
                                    "the game's default");
        }
    }
    if (rc != SQLITE_DONE) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

bool PreferenceStore::Load(std::string* error) {
    return ReadRows(db_, values_, error);
}

void PreferenceStore::Close() {
    // Kept statements go first: a connection with statements left open does not close.
    for (sqlite3_stmt** s : {&upsert_, &remove_, &begin_, &commit_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // The last connection to close folds the log into the file and removes the log and its index
    // (about a millisecond, the log's and the file's syncs), so a file copied after a graceful quit
    // holds every save. A kill skips this: the log it leaves is read at the next start.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

sqlite3_stmt* PreferenceStore::Prepared(sqlite3_stmt*& slot, const char* sql) {
    if (!slot) sqlite3_prepare_v2(db_, sql, -1, &slot, nullptr);
    return slot;
}

bool PreferenceStore::Step(sqlite3_stmt*& slot, const char* sql, std::string* error) {
    sqlite3_stmt* s = Prepared(slot, sql);
    const bool done = s && sqlite3_step(s) == SQLITE_DONE;
    if (!done && error) *error = sqlite3_errmsg(db_);
    if (s) sqlite3_reset(s);
    return done;
}

namespace {

// The time as part of a name ("20270301-100000", or "20270301-100000-2" when that is taken) for
// which every name `namesOf` makes of it is free; empty, with `error`, when the directory cannot
// be looked at.
std::string FreeStamp(const std::function<std::vector<std::string>(const std::string&)>& namesOf,
                      std::string* error) {
    const std::string time = Timestamp();
    for (int n = 1;; ++n) {
        const std::string stamp = n == 1 ? time : time + "-" + std::to_string(n);
        bool taken = false;
        for (const std::string& name : namesOf(stamp)) {
            std::error_code ec;
            taken = std::filesystem::exists(std::filesystem::symlink_status(name, ec)) || taken;
            if (ec && ec != std::errc::no_such_file_or_directory) {
                *error = "cannot look at " + name + ": " + ec.message();
                return "";
            }
        }
        if (!taken) return stamp;
    }
}

// Renames `from` to `to` when `from` exists; false, with `error`, when it exists and cannot be moved.
bool RenameIfThere(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!ec || ec == std::errc::no_such_file_or_directory) return true;
    *error = "cannot move " + from + ": " + ec.message();
    return false;
}

}  // namespace

void PreferenceStore::MoveAside(const std::string& reason) {
    Close();
    values_.clear();
    // The damaged file goes with its log and the log's index, under the new name SQLite pairs them
    // by (prefs.db.STAMP, prefs.db.STAMP-wal), so the set can still be looked into; nothing is
    // deleted. The log goes first: a log left behind would be replayed into the new file.
    std::string error;
    const std::string stamp = FreeStamp(
        [&](const std::string& t) {
            const std::string name = path_ + "." + t;
            return std::vector<std::string>{name, name + "-wal", name + "-shm"};
        },
        &error);
    const std::string target = stamp.empty() ? "" : path_ + "." + stamp;
    const bool moved = !stamp.empty() && RenameIfThere(path_ + "-wal", target + "-wal", &error) &&
                       RenameIfThere(path_ + "-shm", target + "-shm", &error) &&
                       RenameIfThere(path_, target, &error);
    if (!moved) {
        Log::Error("preference store " + path_ + " could not be read (" + reason + ") nor moved aside (" +
                   error + "); progress is kept in memory only");
        inMemory_ = true;
        return;
    }
    movedAside_ = target;
    if (Open(&error) != SQLITE_OK) {
        Close();
        values_.clear();
        Log::Error("preference store " + path_ + " could not be read (" + reason + ") nor recreated (" +
                   error + "); progress is kept in memory only");
        inMemory_ = true;
        return;
    }
    Log::Error("preference store " + path_ + " could not be read (" + reason + "); moved aside to " + target +
               ", starting on defaults");
}

void PreferenceStore::SetDamagedLogAside() {
    const std::string log = path_ + "-wal";
    const std::optional<std::string> damage = WriteAheadLog::DamageOfFile(log);
    if (!damage) return;
    // What the log held cannot be read; the file it belongs to still holds what was folded in. The
    // log and its index are kept beside it for whoever wants to look, and SQLite starts a new log.
    std::string error;
    const std::string stamp = FreeStamp(
        [&](const std::string& t) {
            return std::vector<std::string>{log + "." + t, path_ + "-shm." + t};
        },
        &error);
    const std::string target = log + "." + stamp;
    if (!stamp.empty() && RenameIfThere(log, target, &error) &&
        RenameIfThere(path_ + "-shm", path_ + "-shm." + stamp, &error))
        Log::Warning("preference store " + log + " is damaged (" + *damage + "): it is kept as " + target +
                     ", and the game goes on from what " + path_ + " holds");
    else
        Log::Warning("preference store " + log + " is damaged (" + *damage + ") and cannot be moved aside (" +
                     error + "): the game goes on from what " + path_ + " holds");
}

namespace {

const char* TypeName(const PreferenceStore::Value& v) {
    return std::holds_alternative<int>(v)     ? "an int"
           : std::holds_alternative<float>(v) ? "a float"
                                              : "a string";
}

// The value of `key` as T, or `def` (with one warning when the key holds another type).
template <class T>
T Typed(const std::map<std::string, PreferenceStore::Value>& values, const std::string& key, const T& def,
        const char* wanted, const std::string& defText) {
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    OutsideValue::WrongType(kSource, key, TypeName(it->second), wanted, defText);
    return def;
}

}  // namespace

int PreferenceStore::GetInt(const std::string& key, int def) const {
    return Typed<int>(values_, key, def, "an int", std::to_string(def));
}

float PreferenceStore::GetFloat(const std::string& key, float def) const {
    return Typed<float>(values_, key, def, "a float", OutsideValue::Text(def));
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
    return Typed<std::string>(values_, key, def, "a string", "\"" + def + "\"");
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void PreferenceStore::Put(const std::string& key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end() && SameValue(it->second, v)) return;  // held already, saved or pending
    values_[key] = std::move(v);
    pending_.insert(key);
}

// Of one type and the same value; floats bit for bit (0 and -0, or two NaNs, are not the same
// stored value).
bool PreferenceStore::SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

void PreferenceStore::SetInt(const std::string& key, int v) {
    Put(key, v);
}
void PreferenceStore::SetFloat(const std::string& key, float v) {
    Put(key, v);
}
void PreferenceStore::SetString(const std::string& key, const std::string& v) {
    Put(key, v);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) pending_.insert(key);
}

void PreferenceStore::DeleteAll() {
    for (auto& [k, v] : values_) pending_.insert(k);
    values_.clear();
}

bool PreferenceStore::Save() {
    if (pending_.empty()) return true;
    if (inMemory_) {
        pending_.clear();  // kept in memory, which is all this store is
        return true;
    }
    if (!db_ || readOnly_) return false;
    std::string error;
    if (!Step(begin_, "BEGIN IMMEDIATE", &error)) {
        if ((sqlite3_errcode(db_) & 0xFF) == SQLITE_READONLY) {
            BecomeReadOnly();
            return false;
        }
        Log::Error("preference store: save failed: " + error);
        return false;
    }
    sqlite3_stmt* upsert =
        Prepared(upsert_,
                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    sqlite3_stmt* remove = Prepared(remove_, "DELETE FROM prefs WHERE key = ?1");
    bool ok = upsert && remove;
    int failure = SQLITE_OK;
    for (const std::string& key : pending_) {
        if (!ok) break;
        auto it = values_.find(key);
        sqlite3_stmt* s = it == values_.end() ? remove : upsert;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            const Value& v = it->second;
            if (auto* i = std::get_if<int>(&v)) {
                sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int64(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
                sqlite3_bind_double(s, 3, *f);
            } else {
                const std::string& str = std::get<std::string>(v);
                sqlite3_bind_text(s, 2, "string", -1, SQLITE_STATIC);
                sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
            }
        }
        failure = sqlite3_step(s);
        ok = failure == SQLITE_DONE;
    }
    // Done with until the next save: no statement of ours stays open over the commit.
    if (upsert) sqlite3_reset(upsert);
    if (remove) sqlite3_reset(remove);
    if (!ok) {
        error = sqlite3_errmsg(db_);
        if ((failure & 0xFF) == SQLITE_READONLY) {
            // The file or its directory stopped taking writes: said once, then kept in memory.
            Exec(db_, "ROLLBACK", nullptr);
            BecomeReadOnly();
            return false;
        }
        Exec(db_, "ROLLBACK", nullptr);
        Log::Error("preference store: save failed, writes kept pending: " + error);
        return false;
    }
    if (!Step(commit_, "COMMIT", &error)) {
        Exec(db_, "ROLLBACK", nullptr);
        Log::Error("preference store: save failed, writes kept pending: " + error);
        return false;
    }
    pending_.clear();
    return true;
}

// ------------------------------------------------------------------ static access

namespace {
PreferenceStore& Store() {
    if (PreferenceStore* s = PreferenceStore::Current()) return *s;
    // Code running without an opened store (tools, tests) keeps its values for the process.
    static PreferenceStore memory("");
    return memory;
}
}  // namespace

int Prefs::GetInt(const std::string& key, int def) {
    return Store().GetInt(key, def);
}
float Prefs::GetFloat(const std::string& key, float def) {
    return Store().GetFloat(key, def);
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    return Store().GetString(key, def);
}
bool Prefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
void Prefs::SetInt(const std::string& key, int v) {
    Store().SetInt(key, v);
}
void Prefs::SetFloat(const std::string& key, float v) {
    Store().SetFloat(key, v);
}
void Prefs::SetString(const std::string& key, const std::string& v) {
    Store().SetString(key, v);
}
void Prefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
void Prefs::Save() {
    Store().Save();
}

}  // namespace engine
