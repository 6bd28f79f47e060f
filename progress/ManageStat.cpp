/*
 * Keeps the player's statistics for one engine: stored properties and free-form parameters go to
 * the preference store and are saved on each write, temporary values stay in memory, and remote
 * settings are read through, with a range check for the listed keys. Construction settles the
 * first-launch day and then subscribes to remote settings updates; the destructor drops that
 * subscription. Day counts and countdowns take the present from AntiTime and store their dates as
 * DateCulture text.
 */
#include "progress/ManageStat.h"

#include <cxxabi.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/OutsideValue.h"
#include "platform/store/PreferenceStore.h"
#include "progress/AntiTime.h"
#include "progress/DateCulture.h"
#include "progress/DebugConsole.h"

namespace spindle {

namespace {

using engine::Prefs;

constexpr const char* kLevel = "curr_level";
constexpr const char* kBestScores = "best_scores";
constexpr const char* kSkin = "skin";
constexpr const char* kNumCoins = "num_coins";
constexpr const char* kAdCounter = "ad_counter";
constexpr const char* kRewardedCounter = "rewarded_counter";
constexpr const char* kFirstStartDay = "first_start_day";
constexpr const char* kTimerPrefix = "timer_";
constexpr const char* kRemoteSettingsUpdated = "remote_settings_updated";
constexpr int64_t kMsPerDay = 86'400'000;
constexpr const char* kStore = "preference store";

// Remote settings whose numbers must fall in a range the game can play.
struct RemoteRange {
    const char* key;
    int lo, hi;
};
// Only GetRemoteInt consults this table; a key that is not listed passes through as received.
constexpr RemoteRange kRemoteRanges[] = {{"inapp_rate_level_android", 1, ManageStat::kMaxLevel}};

// Owns its engine's statistics service; systems go with their engine.
struct ManageStatHolder : engine::EngineSystem {
    std::unique_ptr<ManageStat> stat;
};

std::string TypeName(const std::type_info& t) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with std::free, which also
    // accepts the null of a failed call; the raw name then stands in.
    char* readable = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : t.name();
    std::free(readable);
    return out;
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

void SetIntAndSave(const char* key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Save();
}

}  // namespace

TempVarTypeError::TempVarTypeError(const std::string& name, const std::type_info& held, const char* wanted)
    : message_("temporary value \"" + name + "\" holds " + TypeName(held) + ", not " + wanted) {}

// ------------------------------------------------------------------ life

ManageStat* ManageStat::Instance() {
    engine::Engine& e = engine::Engine::Current();
    if (auto* h = e.GetSystem<ManageStatHolder>(); h && h->stat) return h->stat.get();
    // The service unsubscribes from the remote settings when its engine goes; systems go in the
    // reverse order of their making, so the remote settings are made first and outlive it.
    engine::RemoteSettings::Instance();
    auto& holder = e.System<ManageStatHolder>();
    // holder.stat is still empty while the constructor runs, so nothing called from there may use
    // ManageStat::Instance(): it would start a second construction, and so on without end.
    holder.stat.reset(new ManageStat());
    return holder.stat.get();
}

ManageStat* ManageStat::Existing() {
    engine::Engine* e = engine::Engine::TryCurrent();
    auto* h = e ? e->GetSystem<ManageStatHolder>() : nullptr;
    // No engine, no holder and a holder without a service all give null.
    return h ? h->stat.get() : nullptr;
}

ManageStat::ManageStat() {
    FirstStart();
    remote = &engine::RemoteSettings::Instance();
    remoteToken =
        remote->Subscribe([this](const engine::RemoteSettingsUpdate& u) { OnRemoteSettingsCompleted(u); });
}

ManageStat::~ManageStat() {
    // The subscribed lambda holds `this`, so it must be gone before the object is.
    remote->Unsubscribe(remoteToken);
}

void ManageStat::FirstStart() {
    const engine::LocalDateTime now = TimeNow();
    bool readable = false;
    if (Prefs::HasKey(kFirstStartDay)) {
        const std::string stored = Prefs::GetString(kFirstStartDay);
        readable = DateCulture::Parse(stored, now).has_value();
        // Unreadable (damaged, or written in another form): as if it had never been written.
        if (!readable)
            engine::Log::Warning("ManageStat: the stored \"" + std::string(kFirstStartDay) + "\" \"" +
                                 stored + "\" is not a date; the first start day is today");
    }
    // A readable date is never rewritten: writing it again would restart the day count.
    if (!readable) {
        // The time of day is dropped: a first launch at 23:00 is kept as that day's midnight, so
        // DaysFromStart() turns to 1 an hour later.
        Prefs::SetString(kFirstStartDay, DateCulture::LongDate(now));
        Prefs::Save();
    }
    // Only the date was stored, so this is midnight at the start of the first-launch day.
    _firstStart = DateCulture::Parse(Prefs::GetString(kFirstStartDay), now).value_or(now.Date());
}

void ManageStat::OnRemoteSettingsCompleted(const engine::RemoteSettingsUpdate& u) {
    // A failed update leaves the flag as it was, so one success is remembered through later
    // failures.
    if (u.serverResponse == 200) SetTempVar(kRemoteSettingsUpdated, 1);
    DebugConsole::Write("RemoteSettings COMPLETED ++ !! resp " + std::to_string(u.serverResponse) + " Updt " +
                        TrueFalse(u.settingsChanged) + " fromServ" + TrueFalse(u.wasUpdatedFromServer));
}

engine::LocalDateTime ManageStat::TimeNow() const {
    // AntiTime::Instance() makes the clock when there is none, so even this const query can add an
    // object to the scene.
    return AntiTime::Instance()->Live();
}

// ------------------------------------------------------------------ named properties

int ManageStat::LevelPlayPref() const {
    // Clamped on reading too, because the store may hold a number that the setter did not write.
    // With nothing stored the level is 1.
    return engine::OutsideValue::ClampInt(kStore, kLevel, Prefs::GetInt(kLevel, 1), 1, kMaxLevel);
}
void ManageStat::LevelPlayPref(int value) {
    // "Next" on the last level stays there.
    SetIntAndSave(kLevel, std::clamp(value, 1, kMaxLevel));
}

int ManageStat::HighScorePlayPref() const {
    return engine::OutsideValue::ClampInt(kStore, kBestScores, Prefs::GetInt(kBestScores, 0), 0, INT_MAX);
}
void ManageStat::HighScorePlayPref(int value) {
    // An equal or lower score leaves the store untouched. The comparison uses the clamped reading,
    // so a stored -5 counts as 0 and is replaced only by a score of 1 or more.
    if (value > HighScorePlayPref()) SetIntAndSave(kBestScores, value);
}

int ManageStat::ScorePlayPref() const {
    return cntScore;
}
void ManageStat::ScorePlayPref(int value) {
    // Held in memory only: the running score is lost with the service.
    cntScore = value;
}

int ManageStat::SkinPlayPref() const {
    return Prefs::GetInt(kSkin, 0);
}
void ManageStat::SkinPlayPref(int value) {
    SetIntAndSave(kSkin, value);
}

int ManageStat::CoinPlayPref() const {
    // 100 is the balance of a player with none stored; it is not written until the first change.
    // This purse, "num_coins", is separate from CoinCounter's "TALU_COINS", so spending from one
    // leaves the other as it is.
    return Prefs::GetInt(kNumCoins, 100);
}
void ManageStat::CoinPlayPref(int value) {
    SetIntAndSave(kNumCoins, value);
}

int ManageStat::AdCountPlayPref() const {
    return Prefs::GetInt(kAdCounter, 0);
}
void ManageStat::AdCountPlayPref(int value) {
    SetIntAndSave(kAdCounter, value);
}

int ManageStat::RewardCountPlayPref() const {
    return Prefs::GetInt(kRewardedCounter, 0);
}
void ManageStat::RewardCountPlayPref(int value) {
    SetIntAndSave(kRewardedCounter, value);
}

bool ManageStat::SpendCoins(int need) {
    const int have = CoinPlayPref();
    // Having exactly enough succeeds: 100 coins and a need of 100 leave 0. A refusal writes
    // nothing.
    if (have < need) return false;
    CoinPlayPref(have - need);
    return true;
}

// ------------------------------------------------------------------ named values

bool ManageStat::HasParam(const std::string& name) const {
    return Prefs::HasKey(name);
}

void ManageStat::SetParam(const std::string& name, int value) {
    // Names share one key space with the properties above: setting "curr_level" here replaces the
    // level without the setter's clamp.
    Prefs::SetInt(name, value);
    Prefs::Save();
}

void ManageStat::SetParam(const std::string& name, float value) {
    Prefs::SetFloat(name, value);
    Prefs::Save();
}

void ManageStat::SetParam(const std::string& name, const std::string& value) {
    Prefs::SetString(name, value);
    Prefs::Save();
}

int ManageStat::GetParamInt(const std::string& name, int defValue) const {
    return Prefs::GetInt(name, defValue);
}

float ManageStat::GetParamFloat(const std::string& name, float defValue) const {
    return Prefs::GetFloat(name, defValue);
}

std::string ManageStat::GetParamStr(const std::string& name, const std::string& defValue) const {
    return Prefs::GetString(name, defValue);
}

int ManageStat::ParamIncInt(const std::string& name, int addValue) {
    // A missing value counts as 0, and a sum beyond int's range stops at its end: INT_MAX plus 1
    // stays INT_MAX.
    const int sum = engine::OutsideValue::SaturatingAdd(Prefs::GetInt(name, 0), addValue);
    Prefs::SetInt(name, sum);
    Prefs::Save();
    return sum;
}

// ------------------------------------------------------------------ temporary values

void ManageStat::SetTempVar(const std::string& name, std::any v) {
    // Replaces the type along with the value, so a name last set to a float can no longer be read
    // by GetTempVarInt.
    _tempVars[name] = std::move(v);
}

bool ManageStat::HasTempVar(const std::string& name) const {
    return _tempVars.count(name) > 0;
}

std::any ManageStat::GetTempVar(const std::string& name) const {
    auto it = _tempVars.find(name);
    return it == _tempVars.end() ? std::any() : it->second;
}

int ManageStat::GetTempVarInt(const std::string& name, int default_int) const {
    auto it = _tempVars.find(name);
    // A name never set and one holding an empty std::any both give the default.
    if (it == _tempVars.end() || !it->second.has_value()) return default_int;
    // The pointer form of any_cast gives null on a mismatch and converts nothing: a held 3.0f is
    // not read as 3 but ends in the throw below.
    if (const int* v = std::any_cast<int>(&it->second)) return *v;
    throw TempVarTypeError(name, it->second.type(), "an int");
}

float ManageStat::GetTempVarFloat(const std::string& name, float default_float) const {
    auto it = _tempVars.find(name);
    if (it == _tempVars.end() || !it->second.has_value()) return default_float;
    if (const float* v = std::any_cast<float>(&it->second)) return *v;
    throw TempVarTypeError(name, it->second.type(), "a float");
}

// ------------------------------------------------------------------ remote settings

bool ManageStat::IsRemoteSettingsUpdated() const {
    // The flag has to stay an int: the same name set to another type would make this throw.
    return GetTempVarInt(kRemoteSettingsUpdated, 0) != 0;
}

int ManageStat::GetRemoteInt(const std::string& name, int defaultValue) const {
    // The caller's default goes through the clamp as well: for "inapp_rate_level_android" a
    // default of 0 comes back as 1.
    const int v = engine::RemoteSettings::Instance().GetInt(name, defaultValue);
    for (const RemoteRange& r : kRemoteRanges)
        if (name == r.key) return engine::OutsideValue::ClampInt("remote settings", name, v, r.lo, r.hi);
    return v;
}

float ManageStat::GetRemoteFloat(const std::string& name, float defaultValue) const {
    return engine::RemoteSettings::Instance().GetFloat(name, defaultValue);
}

bool ManageStat::GetRemoteBool(const std::string& name, bool defaultValue) const {
    return engine::RemoteSettings::Instance().GetBool(name, defaultValue);
}

std::string ManageStat::GetRemoteStr(const std::string& name, const std::string& defaultValue) const {
    return engine::RemoteSettings::Instance().GetString(name, defaultValue);
}

// ------------------------------------------------------------------ days and countdowns

int ManageStat::DaysFromStart() const {
    // Integer division truncates toward zero, as the fractional day count is truncated.
    return static_cast<int>((TimeNow() - _firstStart).count() / kMsPerDay);
}

void ManageStat::SetTimer(const std::string& name, int seconds) {
    // The end is stored in whole seconds, so up to a second is lost: 60 seconds set at 3:04:05.700
    // PM end at 3:05:05 PM and start out as 59.3. Setting the same name again replaces the end.
    const engine::LocalDateTime end = TimeNow().AddSeconds(seconds);
    Prefs::SetString(kTimerPrefix + name, DateCulture::GeneralDateTime(end));
    Prefs::Save();
}

float ManageStat::GetTimer(const std::string& name) const {
    // One reading of the clock serves the parsing, the fallback and the subtraction, so they
    // cannot disagree about the present.
    const engine::LocalDateTime now = TimeNow();
    const std::string key = kTimerPrefix + name;
    std::optional<engine::LocalDateTime> end;
    if (Prefs::HasKey(key)) {
        const std::string stored = Prefs::GetString(key);
        end = DateCulture::Parse(stored, now);
        if (!end)
            engine::Log::Warning("ManageStat: the stored \"" + key + "\" \"" + stored +
                                 "\" is not a date-time; the countdown counts as unset");
    }
    // An unset countdown ends "now" to the second: today at the time of day of the trusted now.
    if (!end) end = DateCulture::Parse(DateCulture::LongTime(now), now);
    // The difference is in milliseconds and goes negative once the end has passed. For an unset
    // countdown it is only the dropped fraction: at 3:04:05.700 the result is -0.7, never above 0.
    return static_cast<float>(static_cast<double>((*end - now).count()) / 1000.0);
}

bool ManageStat::HasTimer(const std::string& name) const {
    // An expired countdown keeps its key in the store, so the key alone does not prove that one is
    // running.
    return Prefs::HasKey(kTimerPrefix + name) && GetTimer(name) > 0;
}

}  // namespace spindle
