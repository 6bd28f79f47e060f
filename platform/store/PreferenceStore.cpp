#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/core/Log.h"

namespace engine {

namespace {

PreferenceStore* g_current = nullptr;

// Runs a statement with no parameters; fills `error` on failure.
bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    if (error) *error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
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

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
};

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    std::string error;
    if (Open(&error) && Load(&error)) return;
    if (path_.empty()) {
        Log::Error("preference store: " + error);
        return;
    }
    MoveAside(error);
}

PreferenceStore::~PreferenceStore() {
    if (g_current == this) g_current = nullptr;
    Close();
}

PreferenceStore* PreferenceStore::Current() { return g_current; }
void PreferenceStore::SetCurrent(PreferenceStore* store) { g_current = store; }

bool PreferenceStore::Open(std::string* error) {
    const char* file = path_.empty() ? ":memory:" : path_.c_str();
    if (sqlite3_open_v2(file, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        *error = db_ ? sqlite3_errmsg(db_) : "cannot open";
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full sync: a committed save survives a crash or power loss.
    if (!path_.empty() && !Exec(db_, "PRAGMA journal_mode=WAL", error)) return false;
    if (!Exec(db_, "PRAGMA synchronous=FULL", error)) return false;
    return Exec(db_,
                "CREATE TABLE IF NOT EXISTS prefs ("
                " key TEXT PRIMARY KEY NOT NULL,"
                " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
                " value NOT NULL)",
                error);
}

bool PreferenceStore::Load(std::string* error) {
    Statement q(db_, "SELECT key, type, value FROM prefs");
    if (!q) {
        *error = sqlite3_errmsg(db_);
        return false;
    }
    values_.clear();
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0)));
        std::string type(reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 1)));
        if (type == "int") values_[key] = static_cast<int>(sqlite3_column_int64(q.stmt, 2));
        else if (type == "float") values_[key] = static_cast<float>(sqlite3_column_double(q.stmt, 2));
        else {
            const unsigned char* t = sqlite3_column_text(q.stmt, 2);
            values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    if (rc != SQLITE_DONE) {
        *error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

void PreferenceStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void PreferenceStore::MoveAside(const std::string& reason) {
    Close();
    namespace fs = std::filesystem;
    std::string target = path_ + "." + Timestamp();
    for (int n = 1; fs::exists(target); ++n) target = path_ + "." + Timestamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path_, target, ec);
    // The journal files belong to the damaged database; they must not be replayed into the new one.
    fs::remove(path_ + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    movedAside_ = target;
    std::string error;
    values_.clear();
    if (!Open(&error) || !Load(&error)) {
        Close();
        Log::Error("preference store " + path_ + " could not be read (" + reason + ") nor recreated (" + error +
                   "); progress is kept in memory only");
        std::string p = std::move(path_);
        path_.clear();
        Open(&error);
        path_ = std::move(p);
        return;
    }
    Log::Error("preference store " + path_ + " could not be read (" + reason + "); moved aside to " + target +
               ", starting on defaults");
}

int PreferenceStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float PreferenceStore::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PreferenceStore::Put(const std::string& key, Value v) {
    values_[key] = std::move(v);
    pending_.insert(key);
}

void PreferenceStore::SetInt(const std::string& key, int v) { Put(key, v); }
void PreferenceStore::SetFloat(const std::string& key, float v) { Put(key, v); }
void PreferenceStore::SetString(const std::string& key, const std::string& v) { Put(key, v); }

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) pending_.insert(key);
}

void PreferenceStore::DeleteAll() {
    for (auto& [k, v] : values_) pending_.insert(k);
    values_.clear();
}

bool PreferenceStore::Save() {
    if (pending_.empty()) return true;
    if (!db_) return false;
    std::string error;
    if (!Exec(db_, "BEGIN IMMEDIATE", &error)) {
        Log::Error("preference store: save failed: " + error);
        return false;
    }
    Statement upsert(db_,
                     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                     " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    bool ok = upsert && remove;
    for (const std::string& key : pending_) {
        if (!ok) break;
        auto it = values_.find(key);
        sqlite3_stmt* s = it == values_.end() ? remove.stmt : upsert.stmt;
        sqlite3_reset(s);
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
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    if (!ok) {
        error = sqlite3_errmsg(db_);
        Exec(db_, "ROLLBACK", nullptr);
        Log::Error("preference store: save failed, writes kept pending: " + error);
        return false;
    }
    if (!Exec(db_, "COMMIT", &error)) {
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

int Prefs::GetInt(const std::string& key, int def) { return Store().GetInt(key, def); }
float Prefs::GetFloat(const std::string& key, float def) { return Store().GetFloat(key, def); }
std::string Prefs::GetString(const std::string& key, const std::string& def) { return Store().GetString(key, def); }
bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void Prefs::SetInt(const std::string& key, int v) { Store().SetInt(key, v); }
void Prefs::SetFloat(const std::string& key, float v) { Store().SetFloat(key, v); }
void Prefs::SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
void Prefs::Save() { Store().Save(); }

}  // namespace engine
