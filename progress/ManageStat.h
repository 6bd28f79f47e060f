#pragma once
// The game's statistics service over the preference store and the remote settings: the current level,
// best score, skin and counters; typed named values that write through and save at once; the
// first-start day and the days since it on the trusted clock; named countdowns; in-memory temporary
// values; the running score of the current run; and pass-through reads of the remote settings.
//
// A plain object, made on the first Instance() read and kept for its engine's life: the engine owns it
// (through a small engine system), so a new engine (tests make several in one process) gets a fresh one,
// with empty temporary values and a zero running score, while everything stored carries over.
//
// Stored dates use the fixed culture of DateCulture. A stored date text that does not read back counts
// as absent, with one warning line. Stored and remote numbers are outside input: the level is read
// into 1 .. kMaxLevel, the best score into 0 and up, the remote rating level like the level, each
// clamp with one warning; the level and the counters of ParamIncInt saturate instead of overflowing.

#include <any>
#include <map>
#include <string>
#include <typeinfo>

#include "platform/device/LocalDateTime.h"
#include "platform/net/RemoteSettings.h"

namespace spindle {

// Thrown by GetTempVarInt / GetTempVarFloat when the temporary value holds another type: a caller
// reading a value as the wrong type is a fault in the game's code, not in its data, so it surfaces as
// an exception (the engine logs one thrown from a component's hook, naming the hook, and goes on).
class TempVarTypeError : public std::bad_any_cast {
public:
    TempVarTypeError(const std::string& name, const std::type_info& held, const char* wanted);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class ManageStat {
public:
    // The service of the running engine, made on the first read: the trusted clock first (when it does
    // not exist yet), then the first-start step, then the subscription to remote settings completion.
    static ManageStat* Instance();
    // The running engine's service when it has been made, without making it (for the state dump).
    static ManageStat* Existing();

    ~ManageStat();
    ManageStat(const ManageStat&) = delete;
    ManageStat& operator=(const ManageStat&) = delete;

    // The highest level the game plays: far beyond any player, low enough that level + 1 and every
    // sum over levels stay ints.
    static constexpr int kMaxLevel = 1'000'000;

    // The running score of the current run; lives only for the process.
    int cntScore = 0;

    // "curr_level", default 1, read and written within 1 .. kMaxLevel.
    int LevelPlayPref() const;
    void LevelPlayPref(int value);
    // "best_scores", default 0; a write is stored only when it beats the stored best.
    int HighScorePlayPref() const;
    void HighScorePlayPref(int value);
    // cntScore; nothing is stored.
    int ScorePlayPref() const;
    void ScorePlayPref(int value);
    // "skin", default 0.
    int SkinPlayPref() const;
    void SkinPlayPref(int value);
    // "num_coins", default 100.
    int CoinPlayPref() const;
    void CoinPlayPref(int value);
    // "ad_counter", default 0.
    int AdCountPlayPref() const;
    void AdCountPlayPref(int value);
    // "rewarded_counter", default 0.
    int RewardCountPlayPref() const;
    void RewardCountPlayPref(int value);

    // Takes `need` from "num_coins" when there are enough; false (nothing stored) otherwise.
    bool SpendCoins(int need);

    bool HasParam(const std::string& name) const;
    // Write, then save.
    void SetParam(const std::string& name, int value);
    void SetParam(const std::string& name, float value);
    void SetParam(const std::string& name, const std::string& value);
    int GetParamInt(const std::string& name, int defValue) const;
    float GetParamFloat(const std::string& name, float defValue) const;
    std::string GetParamStr(const std::string& name, const std::string& defValue) const;
    // Stored int (default 0) + addValue (saturating at int's ends), written, saved and returned.
    int ParamIncInt(const std::string& name, int addValue);

    // Temporary values of any type, never stored. A string literal is kept as const char*.
    void SetTempVar(const std::string& name, std::any v);
    bool HasTempVar(const std::string& name) const;
    // The value, or an empty std::any when there is none.
    std::any GetTempVar(const std::string& name) const;
    // The value as that exact type, or the default when the name is absent or holds nothing; a value
    // of another type (a float read as an int, an int read as a float) throws TempVarTypeError.
    int GetTempVarInt(const std::string& name, int default_int) const;
    float GetTempVarFloat(const std::string& name, float default_float) const;

    // A fetch of the remote settings has answered with status 200 in this process.
    bool IsRemoteSettingsUpdated() const;
    int GetRemoteInt(const std::string& name, int defaultValue) const;
    float GetRemoteFloat(const std::string& name, float defaultValue) const;
    bool GetRemoteBool(const std::string& name, bool defaultValue) const;
    std::string GetRemoteStr(const std::string& name, const std::string& defaultValue) const;

    // Whole days from midnight of the first-launch day to the trusted now, truncated toward zero.
    int DaysFromStart() const;

    // Named countdowns, stored as their end time under "timer_" + name.
    void SetTimer(const std::string& name, int seconds);
    // Seconds left: positive while running, zero or negative once run out (and for an unset name).
    float GetTimer(const std::string& name) const;
    bool HasTimer(const std::string& name) const;

private:
    ManageStat();
    void FirstStart();
    void OnRemoteSettingsCompleted(const engine::RemoteSettingsUpdate& update);
    // The trusted local time; every date computation here uses it, never the device clock.
    engine::LocalDateTime TimeNow() const;

    std::map<std::string, std::any> _tempVars;
    engine::LocalDateTime _firstStart;  // midnight of the first-launch day
    // The engine's remote settings, which outlive this service (see Instance()).
    engine::RemoteSettings* remote = nullptr;
    int remoteToken = 0;
    // The single instance (_instance) lives in its engine; see Instance().
};

}  // namespace spindle
