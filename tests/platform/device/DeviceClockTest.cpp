#include "platform/device/DeviceClock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/LocalDateTime.h"

using namespace engine;

namespace {

LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return *LocalDateTime::FromFields(y, mo, d, h, mi, s, ms);
}

TEST(DeviceLocalDateTime, ParsesIsoLocalTimesAndWritesThemBack) {
    struct Case {
        const char* text;
        LocalDateTime expected;
        const char* iso;
    } cases[] = {
        {"2027-03-01T10:00:00", At(2027, 3, 1, 10), "2027-03-01T10:00:00"},
        {"2027-03-01T10:00", At(2027, 3, 1, 10), "2027-03-01T10:00:00"},
        {"2028-02-29T23:59:59.5", At(2028, 2, 29, 23, 59, 59, 500), "2028-02-29T23:59:59.500"},
        {"0001-01-01T00:00:00.123456", At(1, 1, 1, 0, 0, 0, 123), "0001-01-01T00:00:00.123"},
        {"1969-12-31T23:59:59", LocalDateTime::FromMilliseconds(-1000), "1969-12-31T23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = LocalDateTime::ParseIso(c.text);
        ASSERT_TRUE(t);
        EXPECT_EQ(*t, c.expected);
        EXPECT_EQ(t->ToIso(), c.iso);
        EXPECT_EQ(LocalDateTime::ParseIso(t->ToIso()), t);
    }
}

TEST(DeviceLocalDateTime, RejectsMalformedTextWithAReason) {
    struct Case {
        const char* text;
        const char* reasonFragment;
    } cases[] = {
        {"", "not a date-time"},
        {"tomorrow", "not a date-time"},
        {"2027-03-01", "no time"},
        {"2027-3-01T10:00:00", "not a date-time"},
        {"2027-03-01 10:00:00", "not a date-time"},
        {"2027-03-01T10:00:00Z", "time zone"},
        {"2027-03-01T10:00:00+01:00", "time zone"},
        {"2027-03-01T10:00:00x", "unexpected text"},
        {"2027-03-01T10:00:", "malformed seconds"},
        {"2027-03-01T10:00:00.", "decimal point"},
        {"2027-13-01T10:00:00", "out of range"},
        {"2027-02-29T10:00:00", "out of range"},  // not a leap year
        {"2027-03-01T24:00:00", "out of range"},
        {"2027-03-01T10:60:00", "out of range"},
        {"0000-01-01T00:00:00", "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_FALSE(LocalDateTime::ParseIso(c.text, &why));
        EXPECT_NE(why.find(c.reasonFragment), std::string::npos) << why;
        EXPECT_NE(why.find("2027-03-01T10:00:00"), std::string::npos) << "names the expected form: " << why;
    }
}

TEST(DeviceLocalDateTime, FieldsAndArithmetic) {
    LocalDateTime t = At(2027, 3, 1, 10, 30, 15, 250);
    auto f = t.fields();
    EXPECT_EQ(f.year, 2027);
    EXPECT_EQ(f.month, 3);
    EXPECT_EQ(f.day, 1);
    EXPECT_EQ(f.hour, 10);
    EXPECT_EQ(f.minute, 30);
    EXPECT_EQ(f.second, 15);
    EXPECT_EQ(f.millisecond, 250);
    EXPECT_EQ(f.weekday, 1);     // a Monday
    EXPECT_EQ(f.dayOfYear, 60);  // 31 + 28 + 1
    EXPECT_EQ(t.Date(), At(2027, 3, 1));

    // Across a month end and a leap day.
    EXPECT_EQ(At(2028, 2, 28, 23).AddSeconds(3600 * 25), At(2028, 3, 1));
    EXPECT_EQ(At(2027, 3, 1) - At(2027, 2, 28), std::chrono::hours(24));
    EXPECT_EQ(At(2027, 3, 1) + std::chrono::milliseconds(1500), At(2027, 3, 1, 0, 0, 1, 500));
    EXPECT_LT(At(2027, 3, 1), At(2027, 3, 1, 0, 0, 0, 1));
    // Before the epoch the fields still count forwards.
    EXPECT_EQ(LocalDateTime::FromMilliseconds(-1).fields().millisecond, 999);
    EXPECT_EQ(LocalDateTime::FromMilliseconds(-1).fields().year, 1969);
}

TEST(DeviceClock, OverridesAdvanceWithTheEnginesVirtualRealTime) {
    Engine engine;
    DeviceOptions o;
    o.readEnvironment = false;
    o.deviceTime = "2027-03-01T10:00:00";
    o.uptime = 100;
    ASSERT_EQ(Device::Install(engine, o), "");
    DeviceClock& clock = Device::Of(engine).clock();
    EXPECT_EQ(clock.LocalNow(), At(2027, 3, 1, 10));
    EXPECT_EQ(clock.UptimeMillis(), 100000);

    // 90 frames of 1/60 s: a second and a half of virtual real time, however fast the run goes.
    engine.RunFrames(90);
    EXPECT_EQ(clock.LocalNow(), At(2027, 3, 1, 10, 0, 1, 500));
    EXPECT_EQ(clock.UptimeMillis(), 101500);

    // The time scale slows game time, not real time.
    engine.clock().timeScale = 0.25;
    engine.RunFrames(60);
    EXPECT_EQ(clock.LocalNow(), At(2027, 3, 1, 10, 0, 2, 500));
}

TEST(DeviceClock, HeadlessRunsWithoutOverridesStartAtTheSystemsReadingsAndNeverWait) {
    Engine engine;
    DeviceOptions o;
    o.readEnvironment = false;
    ASSERT_EQ(Device::Install(engine, o), "");
    DeviceClock& clock = Device::Of(engine).clock();
    double bootBefore = DeviceClock::SystemUptime();
    LocalDateTime start = clock.LocalNow();
    double up = clock.UptimeSeconds();
    EXPECT_NEAR(up, bootBefore, 5.0);
    EXPECT_LT(std::abs((start - DeviceClock::SystemLocalTime()).count()), 5000);

    engine.RunFrames(600);  // ten virtual seconds, in a fraction of that
    EXPECT_EQ(clock.LocalNow() - start, std::chrono::seconds(10));
    EXPECT_NEAR(clock.UptimeSeconds() - up, 10.0, 1e-6);
}

TEST(DeviceClock, WindowedRunsReadTheSystemLiveUnlessOverridden) {
    Engine engine;
    DeviceOptions o;
    o.readEnvironment = false;
    o.headless = false;
    ASSERT_EQ(Device::Install(engine, o), "");
    DeviceClock& clock = Device::Of(engine).clock();
    EXPECT_FALSE(clock.localTimeAnchored());
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    EXPECT_NEAR(clock.UptimeSeconds(), ts.tv_sec + ts.tv_nsec * 1e-9, 1.0);
    // Virtual frames do not move the live clock.
    double before = clock.UptimeSeconds();
    engine.RunFrames(600);
    EXPECT_LT(clock.UptimeSeconds() - before, 5.0);

    o.uptime = 7;
    ASSERT_EQ(Device::Install(engine, o), "");
    EXPECT_TRUE(clock.uptimeAnchored());
    EXPECT_EQ(clock.UptimeMillis(), 7000);
}

TEST(DeviceClock, EnvironmentSetsTheClockWhenTheCommandLineDoesNot) {
    setenv("SPINDLE_DEVICE_TIME", "2030-01-02T03:04:05", 1);
    setenv("SPINDLE_UPTIME", "42.5", 1);
    Engine engine;
    DeviceOptions o;
    EXPECT_EQ(Device::Install(engine, o), "");
    EXPECT_EQ(Device::Of(engine).clock().LocalNow(), At(2030, 1, 2, 3, 4, 5));
    EXPECT_EQ(Device::Of(engine).clock().UptimeMillis(), 42500);

    o.deviceTime = "2027-03-01T10:00:00";  // the command line wins
    EXPECT_EQ(Device::Install(engine, o), "");
    EXPECT_EQ(Device::Of(engine).clock().LocalNow(), At(2027, 3, 1, 10));

    setenv("SPINDLE_UPTIME", "soon", 1);
    std::string error = Device::Install(engine, o);
    EXPECT_NE(error.find("SPINDLE_UPTIME"), std::string::npos) << error;
    unsetenv("SPINDLE_DEVICE_TIME");
    unsetenv("SPINDLE_UPTIME");
}

TEST(DeviceClock, MalformedOverridesAreRefusedAndChangeNothing) {
    Engine engine;
    DeviceOptions o;
    o.readEnvironment = false;
    o.deviceTime = "2027-03-01T10:00:00";
    ASSERT_EQ(Device::Install(engine, o), "");

    o.deviceTime = "2027-02-30T10:00:00";
    o.platform = RuntimePlatform::Android;
    std::string error = Device::Install(engine, o);
    EXPECT_EQ(error.rfind("--device-time: ", 0), 0u) << error;
    EXPECT_EQ(Device::Of(engine).clock().LocalNow(), At(2027, 3, 1, 10));
    EXPECT_EQ(engine.app().platform, RuntimePlatform::LinuxPlayer);

    o.deviceTime.clear();
    o.uptime = -1;
    EXPECT_EQ(Device::Install(engine, o).rfind("--uptime", 0), 0u);
}

}  // namespace
