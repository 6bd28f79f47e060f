/*
 * Tests the trusted clock, which keeps game time honest when the player changes the device clock.
 * On a stop it records the up-time and the trusted time in the store; the next launch adds the
 * up-time passed since then to that time, or takes the device clock when the up-time shows a
 * restart or the record cannot be read. Each test opens one or more Launch objects on the same
 * preference file, and time in them moves by Wait(), so expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/device/AndroidBridge.h"
#include "progress/AndroidTACManager.h"
#include "progress/AntiTime.h"
#include "progress/DefaultTACManager.h"
#include "progress/IosTACManager.h"
#include "progress/ManageStat.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/support/TempDir.h"

using namespace std::chrono_literals;
using engine::LocalDateTime;
using progresstest::At;
using progresstest::Launch;
using progresstest::Seconds;
using spindle::AntiTime;
using spindle::ManageStat;

namespace {

// file is built from dir, so dir must stay declared first. gtest makes a new fixture for each
// test, but rounds of a loop inside one test share the file.
struct ProgressTrustedClock : ::testing::Test {
    testsupport::TempDir dir;
    std::string file = dir.file("prefs.db");

    // A first launch on 2027-03-01 10:00 at 1000 s of up-time that runs 30 s and quits: the stop
    // record says up-time 1030 and trusted time 10:00:30.
    LocalDateTime FirstLaunchThenQuit() {
        Launch first(file, {"2027-03-01T10:00:00", 1000});
        // Puts the first day on record while it is still March 1; later launches count
        // DaysFromStart() from it.
        ManageStat::Instance();
        first.Wait(30);
        LocalDateTime stop = AntiTime::Instance()->Live();
        // The stop record is written on the quit notification, so the store can be checked only
        // after this call.
        first.Quit();
        EXPECT_EQ(first.store().GetInt("last_os_lifetime"), 1030);
        EXPECT_EQ(first.store().GetString("last_game_time"), "3/1/2027 10:00:30 AM");
        return stop;
    }
};

TEST_F(ProgressTrustedClock, FirstLaunchFollowsTheDeviceClockAndHasNoDebugText) {
    Launch run(file, {"2027-03-01T10:00:00", 5000});
    run.Wait(2.5);  // the clock is first asked for a while after the app started
    AntiTime* clock = AntiTime::Instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->sceneObject()->name(), "TimeAntiCheat_SINGLETON");
    EXPECT_EQ(clock->StrDebug(), "");
    EXPECT_EQ(clock->ChangeTime(), 0);
    // The clock is 2.5 s past the launch time, not at zero: time before its creation counts too.
    EXPECT_NEAR(Seconds(clock->Live() - At(2027, 3, 1, 10)), 2.5, 0.002);
    run.Wait(10);
    EXPECT_NEAR(Seconds(clock->Live() - At(2027, 3, 1, 10)), 12.5, 0.002);
    // 5000 + 2.5 + 10 = 5012.5, cut to whole seconds.
    EXPECT_EQ(clock->UpSystemTime(), 5012);

    // One clock per process: it survives scene loads and Instance() keeps answering with it.
    run.engine().RegisterScene("Other", [] { engine::SceneObject::Create("Something"); });
    run.engine().LoadSceneNow("Other");
    EXPECT_EQ(AntiTime::Instance(), clock);
    EXPECT_EQ(run.engine().FindObjects("TimeAntiCheat_SINGLETON").size(), 1u);
}

TEST_F(ProgressTrustedClock, BackgroundAndBackWithinOneRunAdvancesByRealTimeOnly) {
    Launch run(file, {"2027-03-01T10:00:00", 5000});
    AntiTime* clock = AntiTime::Instance();
    run.Wait(1);
    run.Background();
    const LocalDateTime atBackground = clock->Live();
    // The stop record is written and flushed with the store.
    EXPECT_EQ(run.store().GetInt("last_os_lifetime"), 5001);
    EXPECT_EQ(run.store().GetString("last_game_time"), "3/1/2027 10:00:01 AM");
    // With nothing pending, the stop record is already in the file and would outlast a kill from
    // here on.
    EXPECT_FALSE(run.store().hasPendingWrites());

    // The player moves the device clock two days forward and comes back a minute later.
    run.deviceClock().AnchorLocalTime(run.deviceClock().LocalNow() + 48h);
    run.Wait(60);
    run.Foreground();
    // The trusted clock gains the 60 s of the frame and none of the 48 hours.
    EXPECT_NEAR(Seconds(clock->Live() - atBackground), 60, 0.002);
    // Both clocks moved on by the same 60 s, so the gap stays exactly the two days that were
    // added.
    EXPECT_NEAR(Seconds(run.deviceClock().LocalNow() - clock->Live()), 48 * 3600, 0.002);
}

TEST_F(ProgressTrustedClock, ANewLaunchContinuesFromTheStopRecordByTheUpTimeBetween) {
    const LocalDateTime stop = FirstLaunchThenQuit();
    // Two days forward on the device clock, 100 s more up-time than at the stop: no restart.
    Launch second(file, {"2027-03-03T10:00:00", 1130});
    ManageStat* stat = ManageStat::Instance();
    AntiTime* clock = AntiTime::Instance();
    // 1130 now less 1030 at the stop.
    EXPECT_EQ(clock->ChangeTime(), 100);
    EXPECT_EQ(clock->StrDebug(), " Diff: 100\n RealTime: 0");
    EXPECT_NEAR(Seconds(clock->Live() - stop), 100, 0.002);
    // Trusted time is 10:02:10 on March 1, so no day has passed although the device shows March 3.
    EXPECT_EQ(stat->DaysFromStart(), 0);
    second.Wait(5);
    // Time played in this launch comes on top of the 100 s carried over.
    EXPECT_NEAR(Seconds(clock->Live() - stop), 105, 0.002);
    EXPECT_EQ(stat->DaysFromStart(), 0);
}

TEST_F(ProgressTrustedClock, AfterARestartOfTheDeviceTheDeviceClockIsTrustedAgain) {
    FirstLaunchThenQuit();
    // Up-time below the stop's (a reboot), or no up-time at all since it.
    for (double uptime : {40.0, 1030.0}) {
        SCOPED_TRACE(uptime);
        // Each round ends without Quit(). Launch takes the current store away before the engine's
        // objects go, so a record written as the clock is destroyed cannot reach the file.
        Launch again(file, {"2027-03-03T10:00:00", uptime});
        AntiTime* clock = AntiTime::Instance();
        // Continuing needs an up-time above the recorded one: 40 is below 1030, and 1030 gives a
        // difference of 0, which also counts as a restart.
        EXPECT_EQ(clock->StrDebug(), "\nREBOOT DEVICE!");
        EXPECT_EQ(clock->ChangeTime(), 0);
        EXPECT_NEAR(Seconds(clock->Live() - At(2027, 3, 3, 10)), 0, 0.002);
        EXPECT_EQ(ManageStat::Instance()->DaysFromStart(), 2);
        // Killed: the next round starts from the first launch's record again.
    }
}

TEST_F(ProgressTrustedClock, AnUnreadableStopTimeTrustsTheDeviceClockWithOneWarning) {
    for (const char* stored : {"Montag, 1. März 2027 10:00:30", ""}) {
        SCOPED_TRACE(stored);
        {
            // This store must be saved and closed before the Launch below opens the same file.
            engine::PreferenceStore store(file);
            store.SetInt("last_os_lifetime", 1030);
            // The empty entry stands for a missing key. It has to be deleted, as the round before
            // saved a text under it.
            if (*stored)
                store.SetString("last_game_time", stored);
            else
                store.DeleteKey("last_game_time");
            ASSERT_TRUE(store.Save());
        }
        Launch run(file, {"2027-03-03T10:00:00", 1130});
        // The capture must be in place before the first Instance(), because the warning comes
        // while the clock starts up.
        engine::LogCapture log;
        AntiTime* clock = AntiTime::Instance();
        EXPECT_EQ(log.CountType(engine::LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains("last_game_time"));
        // The up-time alone would give 1130 - 1030 = 100, but without a readable time to add it
        // to, nothing is carried over.
        EXPECT_EQ(clock->ChangeTime(), 0);
        EXPECT_NEAR(Seconds(clock->Live() - At(2027, 3, 3, 10)), 0, 0.002);
    }
}

TEST_F(ProgressTrustedClock, OnAndroidTheUpTimeComesThroughTheJavaBridge) {
    Launch run(file, {"2027-03-01T10:00:00", 777.9, engine::RuntimePlatform::Android});
    engine::AndroidBridge& bridge = engine::Device::Current().android();
    // Drops calls made while the launch was set up, so a match below comes from the clock.
    bridge.ClearRecords();
    // 777.9 s is cut to 777, not rounded up.
    EXPECT_EQ(AntiTime::Instance()->UpSystemTime(), 777);
    bool viaBridge = false;
    for (const auto& call : bridge.calls())
        viaBridge =
            viaBridge || call.text.find("android.os.SystemClock.elapsedRealtime") != std::string::npos;
    EXPECT_TRUE(viaBridge);
}

TEST_F(ProgressTrustedClock, EachVariantReadsItsOwnUpTimeAtStartUp) {
    // A stop record at 900 s of up-time, the device now at 1000 s, or past the 32-bit millisecond wrap.
    const double wrapped = 2147483.648 + 5;  // 2^31 ms + 5 s
    struct Case {
        const char* name;
        double uptime;
        int64_t upSystem;
        bool restart;
    } cases[] = {
        {"Default", 1000, 1000, false},
        {"Default wrapped", wrapped, -2147478, true},
        {"Ios", 1000, 0, true},
        {"Android", 1000, 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            engine::PreferenceStore store(file);
            store.SetInt("last_os_lifetime", 900);
            store.SetString("last_game_time", "3/1/2027 10:00:00 AM");
            ASSERT_TRUE(store.Save());
        }
        // The platform stays the default one in every case; the class made below decides how the
        // up-time is read.
        Launch run(file, {"2027-03-05T10:00:00", c.uptime});
        std::unique_ptr<spindle::AndroidTACManager> tac;
        std::string name = c.name;
        // Matches by prefix, so both Default rows use the same class.
        if (name.rfind("Default", 0) == 0)
            tac = std::make_unique<spindle::DefaultTACManager>();
        else if (name == "Ios")
            tac = std::make_unique<spindle::IosTACManager>();
        else
            tac = std::make_unique<spindle::AndroidTACManager>();
        EXPECT_EQ(tac->UpdateSystem(), c.upSystem);
        EXPECT_EQ(tac->DebugingStingGet() == "\nREBOOT DEVICE!", c.restart);
        // Without a restart, 1000 - 900 = 100 s are added to 10:00:00, giving 10:01:40 on March 1.
        // Ios reads 0, which is below 900, so it takes the device's March 5.
        const LocalDateTime expected = c.restart ? At(2027, 3, 5, 10) : At(2027, 3, 1, 10, 1, 40);
        EXPECT_NEAR(Seconds(tac->Live() - expected), 0, 0.002);
    }
}

TEST_F(ProgressTrustedClock, AClockPlacedInTheSceneIsTheInstanceAndRecordsWhenDestroyed) {
    Launch run(file, {"2027-03-01T10:00:00", 300});
    run.engine().RegisterScene("Play",
                               [] { engine::SceneObject::Create("Clock")->AddComponent<AntiTime>(); });
    run.engine().RegisterScene("Next", [] {});
    run.engine().LoadSceneNow("Play");
    AntiTime* placed = run.engine().FindObject("Clock")->GetComponent<AntiTime>();
    EXPECT_EQ(AntiTime::Instance(), placed);
    run.engine().LoadSceneNow("Next");
    // The clock outlives the scene it was placed in, just as one made by Instance() does.
    EXPECT_EQ(AntiTime::Instance(), placed);

    run.Wait(20);
    // Running alone leaves no record; it takes a stop or the clock's destruction.
    EXPECT_FALSE(run.store().HasKey("last_os_lifetime"));
    engine::Destroy(placed->sceneObject());
    // Destruction takes effect with the next frame. Its 1/60 s is lost in whole seconds, so the
    // record reads 300 + 20 = 320.
    run.Wait(1.0 / 60);
    EXPECT_EQ(run.store().GetInt("last_os_lifetime"), 320);
    EXPECT_EQ(run.store().GetString("last_game_time"), "3/1/2027 10:00:20 AM");
    // Existing() shows that the clock is gone; Instance() would answer with a new one.
    EXPECT_EQ(AntiTime::Existing(), nullptr);
}

}  // namespace
