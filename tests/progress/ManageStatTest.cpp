/*
 * Plays the stored progress service against a preference file in a temporary directory, with each
 * Launch as one run of the process at a chosen local time. The first ManageStat::Instance() of a
 * Launch creates the service, which settles the first start day and subscribes to the remote
 * settings, so a test that depends on either prepares the file or the URL before that call. A
 * Launch that ends without Quit() loses unsaved writes, so a value found by the next one was saved
 * by its setter. Day counts and countdowns follow the trusted clock, which Wait() moves and a
 * change of the device clock does not.
 */
#include "progress/ManageStat.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/RemoteSettings.h"
#include "platform/net/WebRequest.h"
#include "progress/AntiTime.h"
#include "progress/DebugConsole.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/support/TempDir.h"

using engine::LocalDateTime;
using progresstest::At;
using progresstest::Launch;
using spindle::ManageStat;

namespace {

struct ProgressManageStat : ::testing::Test {
    testsupport::TempDir dir;
    // Initialised from dir, so it must stay declared after it. Launches of one test open the same
    // file one after the other, each in its own scope.
    std::string file = dir.file("prefs.db");

    // The sink is shared by all tests, and the one set here refers to a local vector. Clearing it
    // in TearDown also covers a test that a failed ASSERT ends early.
    void TearDown() override { spindle::DebugConsole::sink = nullptr; }
};

TEST_F(ProgressManageStat, FirstStartDayIsWrittenOnceAndALaterProcessCountsFromItsMidnight) {
    {
        Launch first(file, {"2026-12-29T15:30:00", 100});
        // Called only for its effect: creating the service writes the first start day.
        ManageStat::Instance();
        EXPECT_EQ(first.store().GetString("first_start_day"), "Tuesday, December 29, 2026");
        EXPECT_FALSE(first.store().hasPendingWrites());  // saved at once
    }                                                    // killed: only what was saved survives
    Launch later(file, {"2027-01-05T09:00:00", 50});
    ManageStat* stat = ManageStat::Instance();
    EXPECT_EQ(later.store().GetString("first_start_day"), "Tuesday, December 29, 2026");
    // From midnight of the 29th: 7 days and 9 hours (from 15:30 it would be 6 and a bit).
    EXPECT_EQ(stat->DaysFromStart(), 7);
}

TEST_F(ProgressManageStat, DaysFromStartTurnsAtEachMidnightOfTheTrustedClock) {
    Launch run(file, {"2026-12-29T23:59:00", 100});
    ManageStat* stat = ManageStat::Instance();
    EXPECT_EQ(stat->DaysFromStart(), 0);
    // This reaches 23:59:59.9, still the first day; the next 0.2 s lead to 00:00:00.1 on the 30th,
    // so the count is of midnights passed and not of full days since the start.
    run.Wait(59.9);
    EXPECT_EQ(stat->DaysFromStart(), 0);
    run.Wait(0.2);
    EXPECT_EQ(stat->DaysFromStart(), 1);
    // A change of the device clock is not a change of the trusted clock.
    run.deviceClock().AnchorLocalTime(At(2027, 6, 1));
    EXPECT_EQ(stat->DaysFromStart(), 1);
    // A full day on the trusted clock leads to 00:00:00.1 on the 31st, two midnights after the
    // start.
    run.Wait(86400);
    EXPECT_EQ(stat->DaysFromStart(), 2);
}

TEST_F(ProgressManageStat, DaysBeforeTheFirstStartDayAreTruncatedTowardZero) {
    // Days are counted from midnight of the 31st. Noon on the 30th is half a day before it and
    // gives 0, not -1; 10:00 on the 29th is about 1.58 days before it and gives -1; 23:00 on the
    // 31st is about 0.96 days after it and gives 0.
    struct Case {
        const char* now;
        int days;
    } cases[] = {{"2026-12-30T12:00:00", 0}, {"2026-12-29T10:00:00", -1}, {"2026-12-31T23:00:00", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        {
            // The file is filled through a store of its own, which is saved and closed before the
            // Launch opens the same path.
            engine::PreferenceStore store(file);
            store.SetString("first_start_day", "Thursday, December 31, 2026");
            ASSERT_TRUE(store.Save());
        }
        Launch run(file, {c.now, 100});
        EXPECT_EQ(ManageStat::Instance()->DaysFromStart(), c.days);
    }
}

TEST_F(ProgressManageStat, AnUnreadableFirstStartDayCountsAsAbsentWithOneWarning) {
    {
        engine::PreferenceStore store(file);
        store.SetString("first_start_day", "Dienstag, 29. Dezember 2026");
        ASSERT_TRUE(store.Save());
    }
    Launch run(file, {"2027-01-05T09:00:00", 100});
    // The capture has to start before the service is created, since that is when the stored day is
    // read and the warning is logged.
    engine::LogCapture log;
    ManageStat* stat = ManageStat::Instance();
    EXPECT_EQ(log.CountType(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("first_start_day"));
    // The unreadable text is replaced by the current day and saved, so the count starts over from
    // 0.
    EXPECT_EQ(run.store().GetString("first_start_day"), "Tuesday, January 5, 2027");
    EXPECT_FALSE(run.store().hasPendingWrites());
    EXPECT_EQ(stat->DaysFromStart(), 0);
}

TEST_F(ProgressManageStat, FreshStoreGivesTheDefaults) {
    Launch run(file);
    ManageStat* stat = ManageStat::Instance();
    EXPECT_EQ(stat->LevelPlayPref(), 1);
    EXPECT_EQ(stat->HighScorePlayPref(), 0);
    EXPECT_EQ(stat->SkinPlayPref(), 0);
    // Coins are the exception among the counters: a store without the key reads as 100, not 0.
    EXPECT_EQ(stat->CoinPlayPref(), 100);
    EXPECT_EQ(stat->AdCountPlayPref(), 0);
    EXPECT_EQ(stat->RewardCountPlayPref(), 0);
    EXPECT_EQ(stat->ScorePlayPref(), 0);
    EXPECT_FALSE(stat->HasParam("anything"));
    EXPECT_EQ(stat->GetParamInt("anything", 7), 7);
    EXPECT_EQ(stat->GetParamFloat("anything", 0.5f), 0.5f);
    EXPECT_EQ(stat->GetParamStr("anything", "x"), "x");
}

TEST_F(ProgressManageStat, EverySetterSavesAtOnceSoAKilledProcessKeepsItsWrites) {
    {
        Launch first(file);
        ManageStat* stat = ManageStat::Instance();
        stat->LevelPlayPref(4);
        stat->SkinPlayPref(3);
        stat->CoinPlayPref(250);
        stat->AdCountPlayPref(6);
        stat->RewardCountPlayPref(2);
        stat->HighScorePlayPref(90);
        stat->SetParam("p_int", 11);
        stat->SetParam("p_float", 1.25f);
        stat->SetParam("p_str", std::string("hello"));
        EXPECT_EQ(stat->ParamIncInt("p_count", 1), 1);  // absent: counted from 0
        stat->ScorePlayPref(33);                        // the running score is never stored
        EXPECT_EQ(stat->cntScore, 33);
        // Checked before the direct write below, which would leave the store with something
        // pending.
        EXPECT_FALSE(first.store().hasPendingWrites());
        // This proves the test's own premise: the key is missing in the next launch, so the end of
        // the scope did not save anything by itself.
        engine::Prefs::SetInt("unsaved", 1);  // a direct write nobody saves
    }                                         // killed
    Launch later(file);
    ManageStat* stat = ManageStat::Instance();
    EXPECT_EQ(stat->LevelPlayPref(), 4);
    EXPECT_EQ(stat->SkinPlayPref(), 3);
    EXPECT_EQ(stat->CoinPlayPref(), 250);
    EXPECT_EQ(stat->AdCountPlayPref(), 6);
    EXPECT_EQ(stat->RewardCountPlayPref(), 2);
    EXPECT_EQ(stat->HighScorePlayPref(), 90);
    EXPECT_EQ(stat->GetParamInt("p_int", 0), 11);
    EXPECT_EQ(stat->GetParamFloat("p_float", 0), 1.25f);
    EXPECT_EQ(stat->GetParamStr("p_str", ""), "hello");
    EXPECT_TRUE(stat->HasParam("p_count"));
    // The stored 1 is read back and raised by 4, and the new total is returned.
    EXPECT_EQ(stat->ParamIncInt("p_count", 4), 5);
    EXPECT_EQ(stat->ScorePlayPref(), 0);
    EXPECT_FALSE(stat->HasParam("unsaved"));
}

TEST_F(ProgressManageStat, BestScoreOnlyEverRises) {
    Launch run(file);
    run.store().SetInt("best_scores", 80);
    // Saved here so that the check for pending writes further down concerns only the calls on the
    // service.
    ASSERT_TRUE(run.store().Save());
    ManageStat* stat = ManageStat::Instance();
    // A score below the best is ignored without an error, and so is an equal one; 81 is the first
    // that replaces 80.
    stat->HighScorePlayPref(50);
    EXPECT_EQ(stat->HighScorePlayPref(), 80);
    stat->HighScorePlayPref(80);
    EXPECT_EQ(stat->HighScorePlayPref(), 80);
    EXPECT_FALSE(run.store().hasPendingWrites());
    stat->HighScorePlayPref(81);
    EXPECT_EQ(run.store().GetInt("best_scores"), 81);
    EXPECT_FALSE(run.store().hasPendingWrites());
}

TEST_F(ProgressManageStat, SpendCoinsTakesOnlyWhatIsThere) {
    Launch run(file);
    ManageStat* stat = ManageStat::Instance();
    // With no key stored the balance counts as 100, so 101 is refused, and a refusal does not
    // write that default to the store.
    EXPECT_FALSE(stat->SpendCoins(101));
    EXPECT_FALSE(run.store().HasKey("num_coins"));  // nothing stored
    EXPECT_TRUE(stat->SpendCoins(100));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(run.store().GetInt("num_coins", -1), 0);
    EXPECT_FALSE(run.store().hasPendingWrites());
    EXPECT_FALSE(stat->SpendCoins(1));
    // A price of zero is met even by an empty balance.
    EXPECT_TRUE(stat->SpendCoins(0));
}

TEST_F(ProgressManageStat, TemporaryValuesAreTypedAndAWrongTypeIsAnError) {
    Launch run(file);
    ManageStat* stat = ManageStat::Instance();
    EXPECT_FALSE(stat->HasTempVar("a"));
    EXPECT_FALSE(stat->GetTempVar("a").has_value());
    EXPECT_EQ(stat->GetTempVarInt("a", 3), 3);
    EXPECT_EQ(stat->GetTempVarFloat("a", 0.5f), 0.5f);

    stat->SetTempVar("a", 5);
    stat->SetTempVar("f", 2.5f);
    // An empty std::any still occupies its name, so HasTempVar() is true while the typed getters
    // fall back to their default.
    stat->SetTempVar("none", std::any());
    stat->SetTempVar("text", std::string("hi"));
    EXPECT_TRUE(stat->HasTempVar("a"));
    EXPECT_EQ(stat->GetTempVarInt("a", 0), 5);
    EXPECT_EQ(stat->GetTempVarFloat("f", 0), 2.5f);
    EXPECT_EQ(std::any_cast<std::string>(stat->GetTempVar("text")), "hi");
    // A name holding nothing reads as its default.
    EXPECT_TRUE(stat->HasTempVar("none"));
    EXPECT_EQ(stat->GetTempVarInt("none", 9), 9);
    // Replacing keeps one value per name.
    stat->SetTempVar("a", 6);
    EXPECT_EQ(stat->GetTempVarInt("a", 0), 6);

    // Written as a try block because the message is checked too: it has to name the variable and
    // the type it holds.
    try {
        stat->GetTempVarInt("f", 0);
        ADD_FAILURE() << "a float read as an int must throw";
    } catch (const spindle::TempVarTypeError& e) {
        EXPECT_NE(std::string(e.what()).find("\"f\" holds float"), std::string::npos) << e.what();
    }
    // There is no conversion between int and float, even for a whole number. The error can be
    // caught as std::bad_any_cast, so callers need not know the more specific type.
    EXPECT_THROW(stat->GetTempVarFloat("a", 0), std::bad_any_cast);
    EXPECT_THROW(stat->GetTempVarInt("text", 0), std::bad_any_cast);
    // Temporary values are never stored.
    EXPECT_FALSE(run.store().HasKey("a"));
}

TEST_F(ProgressManageStat, RemoteSettingsCompletionSetsTheFlagOnlyFor200AndAlwaysWritesTheConsoleLine) {
    Launch run(file);
    std::vector<std::string> console;
    spindle::DebugConsole::sink = [&](const std::string& line) { console.push_back(line); };
    auto& remote = engine::RemoteSettings::Instance();
    const std::string missing = engine::WebRequest::FileUrl(dir.file("missing.json"));
    const std::string doc = dir.file("remote.json");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anything fetches it.
    std::ofstream(doc)
        << R"({"inapp_rate_level_android": 12, "url_instargam": "https://example.org/p", "on": true, "k": 0.5})";

    // The URL has to be in place before the service is created, because its subscription starts
    // the first fetch at once.
    remote.SetUrl(missing);
    ManageStat* stat = ManageStat::Instance();  // subscribes, which starts the first fetch
    EXPECT_EQ(stat->GetTempVarInt("remote_settings_updated", 0), 0);
    // The fetch completes while the engine is being pumped, so the test waits for the console line
    // and not for a fixed time.
    ASSERT_TRUE(run.Pump([&] { return console.size() == 1; }));
    // A file that cannot be read completes with response 0, which leaves the flag unset and the
    // getters on their defaults.
    EXPECT_EQ(console[0], "RemoteSettings COMPLETED ++ !! resp 0 Updt False fromServFalse");
    EXPECT_EQ(stat->GetTempVarInt("remote_settings_updated", 0), 0);
    EXPECT_FALSE(stat->IsRemoteSettingsUpdated());
    EXPECT_EQ(stat->GetRemoteInt("inapp_rate_level_android", 99), 99);

    remote.SetUrl(engine::WebRequest::FileUrl(doc));
    // Only the subscription fetches by itself; after a change of URL the fetch has to be asked
    // for.
    remote.Fetch();
    ASSERT_TRUE(run.Pump([&] { return console.size() == 2; }));
    EXPECT_EQ(console[1], "RemoteSettings COMPLETED ++ !! resp 200 Updt True fromServTrue");
    EXPECT_EQ(stat->GetTempVarInt("remote_settings_updated", 0), 1);
    EXPECT_TRUE(stat->IsRemoteSettingsUpdated());
    EXPECT_EQ(stat->GetRemoteInt("inapp_rate_level_android", 99), 12);
    EXPECT_EQ(stat->GetRemoteStr("url_instargam", "d"), "https://example.org/p");
    EXPECT_TRUE(stat->GetRemoteBool("on", false));
    EXPECT_EQ(stat->GetRemoteFloat("k", 0), 0.5f);
    EXPECT_EQ(stat->GetRemoteFloat("absent", 1.5f), 1.5f);

    // A later failure keeps the flag; without a console the line goes to the log.
    spindle::DebugConsole::sink = nullptr;
    // Capturing starts before the fetch so that its line cannot be missed.
    engine::LogCapture log;
    remote.SetUrl(missing);
    remote.Fetch();
    ASSERT_TRUE(run.Pump([&] { return log.Contains("RemoteSettings COMPLETED"); }));
    EXPECT_TRUE(log.Contains("RemoteSettings COMPLETED ++ !! resp 0 Updt False fromServFalse"));
    EXPECT_TRUE(stat->IsRemoteSettingsUpdated());
}

TEST_F(ProgressManageStat, CountdownsRunOnTheTrustedClock) {
    Launch run(file, {"2027-03-01T10:00:00", 100});
    ManageStat* stat = ManageStat::Instance();
    EXPECT_FALSE(stat->HasTimer("bonus"));
    // An unset countdown reads as just run out, above -1 and at most 0, so callers should ask
    // HasTimer() and not compare with exactly 0.
    EXPECT_LE(stat->GetTimer("bonus"), 0.0f);
    EXPECT_GT(stat->GetTimer("bonus"), -1.0f);

    // The quarter second shows the cut to whole seconds: 60 s from 10:00:00.25 end at 10:01:00.25,
    // stored as 10:01:00, which leaves 59.75 s.
    run.Wait(0.25);
    stat->SetTimer("bonus", 60);
    // The end is stored to the whole second.
    EXPECT_EQ(run.store().GetString("timer_bonus"), "3/1/2027 10:01:00 AM");
    EXPECT_FALSE(run.store().hasPendingWrites());
    EXPECT_TRUE(stat->HasTimer("bonus"));
    EXPECT_NEAR(stat->GetTimer("bonus"), 59.75, 0.01);
    run.Wait(45);
    run.deviceClock().AnchorLocalTime(At(2027, 3, 10));  // no effect on a trusted countdown
    EXPECT_NEAR(stat->GetTimer("bonus"), 14.75, 0.01);
    EXPECT_TRUE(stat->HasTimer("bonus"));
    // 14.75 s less 20 s is -5.25 s: the value runs on below zero, and only HasTimer() turns false.
    run.Wait(20);
    EXPECT_NEAR(stat->GetTimer("bonus"), -5.25, 0.01);
    EXPECT_FALSE(stat->HasTimer("bonus"));
}

TEST_F(ProgressManageStat, AnUnreadableCountdownCountsAsUnsetWithOneWarning) {
    Launch run(file, {"2027-03-01T10:00:00", 100});
    run.store().SetString("timer_bonus", "1.3.2027 10:01:00");
    ManageStat* stat = ManageStat::Instance();
    engine::LogCapture log;
    float left = stat->GetTimer("bonus");
    EXPECT_LE(left, 0.0f);
    EXPECT_GT(left, -1.0f);
    // Counted after a single read, before HasTimer() below looks at the same name again.
    EXPECT_EQ(log.CountType(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("timer_bonus"));
    EXPECT_FALSE(stat->HasTimer("bonus"));
}

TEST_F(ProgressManageStat, EachEngineHasItsOwnServiceWhileStoredValuesCarryOver) {
    {
        Launch first(file);
        // Existing() only looks and does not create the service, which is why it can be null here
        // and again in the second Launch.
        EXPECT_EQ(ManageStat::Existing(), nullptr);
        ManageStat* stat = ManageStat::Instance();
        EXPECT_EQ(ManageStat::Existing(), stat);
        EXPECT_EQ(ManageStat::Instance(), stat);
        stat->cntScore = 42;
        stat->SetTempVar("remote_settings_updated", 1);
        stat->LevelPlayPref(3);
    }
    Launch second(file);
    EXPECT_EQ(ManageStat::Existing(), nullptr);
    ManageStat* stat = ManageStat::Instance();
    // The running score and the temporary values live in the service object and go with its
    // engine; the level comes back because it was stored.
    EXPECT_EQ(stat->cntScore, 0);
    EXPECT_FALSE(stat->HasTempVar("remote_settings_updated"));
    EXPECT_EQ(stat->LevelPlayPref(), 3);
    // Its trusted clock was made first, for its first-start step.
    EXPECT_NE(spindle::AntiTime::Existing(), nullptr);
}

TEST_F(ProgressManageStat, TheLevelIsReadIntoItsRangeAndCountersSaturate) {
    Launch run(file, {"2027-03-01T10:00:00", 100});
    ManageStat* stat = ManageStat::Instance();
    engine::LogCapture log;
    // Written straight to the store, since the setter would bring the value into range first.
    run.store().SetInt("curr_level", INT_MAX);
    EXPECT_EQ(stat->LevelPlayPref(), ManageStat::kMaxLevel);
    // The getter gives 1000000, so the setter is handed 1000001 and stores 1000000 again.
    stat->LevelPlayPref(stat->LevelPlayPref() + 1);  // "Next" on the last level
    EXPECT_EQ(run.store().GetInt("curr_level"), ManageStat::kMaxLevel);
    run.store().SetInt("curr_level", -5);
    EXPECT_EQ(stat->LevelPlayPref(), 1);
    // The value was read twice above, yet there is one warning for it; a different bad value, -5,
    // gets its own.
    EXPECT_EQ(log.Count("\"curr_level\" 2147483647 is out of range (1 to 1000000)"), 1u);
    EXPECT_EQ(log.Count("\"curr_level\" -5 is out of range"), 1u);

    // One below the top: the first step reaches INT_MAX and the second stays there instead of
    // wrapping to a negative count.
    run.store().SetInt("sus_play_total", INT_MAX - 1);
    EXPECT_EQ(stat->ParamIncInt("sus_play_total", 1), INT_MAX);
    EXPECT_EQ(stat->ParamIncInt("sus_play_total", 1), INT_MAX);
    // A negative best score reads as 0.
    run.store().SetInt("best_scores", -7);
    EXPECT_EQ(stat->HighScorePlayPref(), 0);
}

}  // namespace
