// Progress across real processes of the application loop, driven by --device-time and --uptime.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/LocalDateTime.h"
#include "progress/DateCulture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::WriteText;

namespace {

struct ProbeRun {
    testsupport::ProcessResult process;
    nlohmann::json dump;
    std::string log;
};

// Runs that share a dir share its data directory, so each one starts from the preferences the last
// one left. The dump command is put after the caller's script and before quit, so the dump shows
// the state while the process still runs.
ProbeRun RunProbe(const testsupport::TempDir& dir, const std::string& deviceTime, const std::string& uptime,
                  const std::string& script) {
    WriteText(dir.file("script.txt"), script + "dump " + dir.file("dump.json") + "\nquit\n");
    ProbeRun r;
    r.process =
        RunProcess(SC_PROGRESS_PROBE,
                   {"--headless", "--data-dir", dir.file("data"), "--device-time", deviceTime, "--uptime",
                    uptime, "--log", dir.file("log.txt"), "--script", dir.file("script.txt")},
                   dir.path().string());
    // A bad exit is recorded but does not stop the helper, because gtest's ASSERT macros need a
    // function that returns void.
    EXPECT_EQ(r.process.exitCode, 0) << r.process.err;
    r.dump = nlohmann::json::parse(ReadText(dir.file("dump.json")));
    r.log = ReadText(dir.file("log.txt"));
    return r;
}

engine::LocalDateTime Iso(const nlohmann::json& v) {
    return engine::LocalDateTime::ParseIso(v.get<std::string>()).value();
}

TEST(ProgressRun, CoinsAndTheTrustedClockCarryOverBetweenProcessesUntilTheDeviceRestarts) {
    testsupport::TempDir dir;
    // First launch: the device clock is trusted; coins are added and the run quits.
    ProbeRun first = RunProbe(dir, "2027-03-01T10:00:00", "1000", "frames 60\naddcoins 15\n");
    // The probe's wallet gives a new player 250 coins, and the script adds 15.
    EXPECT_EQ(first.dump["coins"], 265);
    EXPECT_EQ(first.dump["days"], 0);
    EXPECT_EQ(first.dump["prefs"]["first_start_day"], "Monday, March 1, 2027");
    EXPECT_NE(first.log.find("Anti CHEAT: \n"), std::string::npos) << first.log;  // empty start-up text
    EXPECT_NE(first.log.find("Coin Added 15"), std::string::npos);
    EXPECT_NE(first.log.find("RemoteSettings COMPLETED ++ !! resp 200 Updt True fromServTrue"),
              std::string::npos);

    // Two days later by the device clock, 100 s more up-time than the first launch's start.
    ProbeRun second = RunProbe(dir, "2027-03-03T10:00:00", "1100", "frames 60\n");
    // The stored 265 is loaded; the 250 for new players is not given again.
    EXPECT_EQ(second.dump["coins"], 265);
    EXPECT_EQ(second.dump["days"], 0);
    const auto& prefs = second.dump["prefs"];
    // The second run's dump precedes its own quit, so these preferences still hold the first run's
    // stop record.
    const auto stopTime = spindle::DateCulture::Parse(prefs["last_game_time"].get<std::string>(),
                                                      Iso(second.dump["trusted_now"]));
    ASSERT_TRUE(stopTime);
    // The first run starts at 1000 and plays about a second. A record of 1001, for example, gives
    // 1100 - 1001 = 99.
    const int upTimeSinceStop = 1100 - prefs["last_os_lifetime"].get<int>();
    EXPECT_GT(upTimeSinceStop, 90);
    // Trusted time since the stop, in seconds, less the up-time that passed between the runs; only
    // the time played in this launch is left.
    const double seconds =
        static_cast<double>((Iso(second.dump["trusted_now"]) - *stopTime).count()) / 1000.0 - upTimeSinceStop;
    EXPECT_NEAR(seconds, 1.0, 0.1);  // the 60 frames of this launch
    EXPECT_NE(second.log.find("Anti CHEAT:  Diff: " + std::to_string(upTimeSinceStop)), std::string::npos)
        << second.log;

    // The device restarted: its clock is trusted again, two days on.
    ProbeRun third = RunProbe(dir, "2027-03-03T10:00:00", "30", "frames 60\n");
    // Up-time 30 is below the recorded one, so the date comes from the device: March 1 to March 3
    // is two days.
    EXPECT_EQ(third.dump["days"], 2);
    EXPECT_EQ(third.dump["coins"], 265);
    // The log file shows the line break of the start-up text as a backslash and an n, hence the
    // doubled backslash.
    EXPECT_NE(third.log.find("Anti CHEAT: \\nREBOOT DEVICE!"), std::string::npos) << third.log;
    // The 60 frames add one second to 10:00:00; the difference is in milliseconds, so 50 ms either
    // way is allowed.
    EXPECT_NEAR(static_cast<double>(
                    (Iso(third.dump["trusted_now"]) - *engine::LocalDateTime::ParseIso("2027-03-03T10:00:01"))
                        .count()),
                0, 50);
}

}  // namespace
