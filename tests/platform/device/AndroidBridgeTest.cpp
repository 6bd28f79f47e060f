/*
 * Exercises an Android API imitated in C++. Java-style calls, made by class and method name, go to
 * the AndroidBridge of the engine's device, which records them, answers according to the API level
 * and raises JavaException for what it refuses. In the fixture tests Start comes first, because it
 * installs the device and sets bridge; the test then makes its calls and reads the records back.
 * Toasts belong to a separate interface thread: a headless run has finished the task when the call
 * returns, while a windowed run has to be waited for.
 */
#include "platform/device/AndroidBridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/device/JavaBridge.h"
#include "platform/device/SystemInfo.h"

using namespace engine;
using Kind = AndroidBridge::Vibration::Kind;

namespace {

// An Android run of a given API level, headless.
class DeviceAndroidBridge : public ::testing::Test {
protected:
    // Installs the device on the fixture's engine and points bridge at it. It returns void because
    // ASSERT_EQ leaves the function with a plain return, which ends this helper and not the test
    // that called it.
    void Start(int apiLevel, bool headless = true) {
        DeviceOptions o;
        o.readEnvironment = false;
        o.platform = RuntimePlatform::Android;
        o.headless = headless;
        // The API level reaches the device only inside this text, which is why the texts made by
        // DeviceInfo::Android must parse back to their own level.
        o.osText = DeviceInfo::Android(apiLevel).operatingSystem;
        // In seconds; the elapsedRealtime test expects it back as 3,600,000 milliseconds.
        o.uptime = 3600;
        ASSERT_EQ(Device::Install(engine, o), "");
        bridge = &Device::Of(engine).android();
        // Drops whatever the installation recorded, so the tests can count from their own first
        // call.
        bridge->ClearRecords();
    }
    // Gets the vibrator by the same steps as a Java caller: the current activity, then its system
    // service. The lookup is itself recorded and logged.
    JavaObject Vibrator() {
        JavaObject activity = JavaClass(kPlayerClass).GetStatic<JavaObject>("currentActivity");
        return activity.Call<JavaObject>("getSystemService", "vibrator");
    }

    Engine engine;
    // Belongs to the engine's device, not to the fixture, and is null until Start has run.
    AndroidBridge* bridge = nullptr;
};

TEST_F(DeviceAndroidBridge, RecordsAndLogsOneShotsAndWaveformsWithTheirAmplitudes) {
    Start(33);
    LogCapture log;
    JavaObject vibrator = Vibrator();
    JavaClass effects("android.os.VibrationEffect");
    // Argument types choose the Java overload: int64_t stands for long and int32_t for int, so the
    // widths are spelled out.
    vibrator.Call("vibrate", effects.CallStatic<JavaObject>("createOneShot", int64_t{20}, int32_t{40}));
    // Timings alternate between off and on, beginning with off: 0 off, 20 on, 20 off, 80 on. The
    // expected length of 100 counts the on parts and leaves out the 20 ms pause.
    JavaLongArray ptn{0, 20, 20, 80};
    JavaIntArray amps{0, 40, 0, 255};
    vibrator.Call("vibrate", effects.CallStatic<JavaObject>("createWaveform", ptn, amps, -1));
    vibrator.Call("vibrate", effects.CallStatic<JavaObject>("createWaveform", ptn, -1));
    vibrator.Call("cancel");

    auto v = bridge->vibrations();
    // The cancel takes an entry of its own, so three vibrations and one cancel make four.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].kind, Kind::OneShot);
    EXPECT_EQ(v[0].milliseconds, 20);
    EXPECT_EQ(v[0].amplitude, 40);
    EXPECT_EQ(v[1].kind, Kind::Waveform);
    EXPECT_EQ(v[1].timings, ptn);
    EXPECT_EQ(v[1].amplitudes, amps);
    EXPECT_EQ(v[1].repeat, -1);
    EXPECT_EQ(v[1].milliseconds, 100);  // 20 weak + 80 strong
    EXPECT_EQ(v[2].kind, Kind::Waveform);
    // A waveform made without amplitudes keeps the list empty; no default strengths are filled in.
    EXPECT_TRUE(v[2].amplitudes.empty());
    EXPECT_EQ(v[3].kind, Kind::Cancel);

    EXPECT_TRUE(log.Contains("android: vibrator.vibrate(OneShot 20 ms amp 40)"));
    EXPECT_TRUE(
        log.Contains("android: vibrator.vibrate(Waveform [0, 20, 20, 80] amps [0, 40, 0, 255] repeat -1)"));
    EXPECT_TRUE(
        log.Contains("android: android.os.VibrationEffect.createOneShot(20, 40) -> OneShot 20 ms amp 40"));
    EXPECT_TRUE(log.Contains("android: activity.getSystemService(\"vibrator\") -> vibrator"));
    // Holds because the capture starts right after Start cleared the records: both count from the
    // same point, one log line to each recorded call.
    EXPECT_EQ(bridge->calls().size(), log.Count("android: "));
    for (const auto& c : bridge->calls()) EXPECT_EQ(c.thread, "main");
}

TEST_F(DeviceAndroidBridge, BelowApi26ThereAreNoVibrationEffectsButPlainPatternsWork) {
    Start(25);
    JavaObject vibrator = Vibrator();
    // This check proves that something is thrown. The try block after it would pass silently
    // without an exception and serves only to look at the Java class name.
    EXPECT_THROW(JavaClass("android.os.VibrationEffect"), JavaException);
    try {
        JavaClass("android.os.VibrationEffect");
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.ClassNotFoundException");
    }
    // The pattern goes straight to vibrate with its repeat index, without an effect object, and
    // its length is again 20 + 80.
    vibrator.Call("vibrate", JavaLongArray{0, 20, 20, 80}, -1);
    vibrator.Call("vibrate", int64_t{40});
    auto v = bridge->vibrations();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].kind, Kind::Pattern);
    EXPECT_EQ(v[0].milliseconds, 100);
    EXPECT_EQ(v[1].kind, Kind::Duration);
    EXPECT_EQ(JavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"), 25);
}

TEST(DeviceApiLevel, ReadFromTheOperatingSystemTextAsTheGameReadsIt) {
    struct Case {
        const char* os;
        std::optional<int> api;
    } cases[] = {
        {"Android OS 10 / API-29 (QP1A.190711.020/G973FXXU3BSKL)", 29},
        {"Android OS 13 / API-33 (TQ3A.230805.001)", 33},
        {"Android OS 7.1.2 / API-25 (N2G48C/4104010)", 25},
        {"Android OS 8 / API- 26(x)", 26},         // blanks around the number
        {"Android OS 10 / API-29", std::nullopt},  // only two characters after the dash
        {"Android OS 10 / API-2x (x)", std::nullopt},
        {"Android OS 10", std::nullopt},
    };
    // The cases fit a cut of exactly three characters after the dash: "29 " and " 26" give a
    // number, "2x " does not, and a text ending in "29" is one character short.
    for (const auto& c : cases) EXPECT_EQ(AndroidApiLevel(c.os), c.api) << c.os;
    for (int api : {24, 25, 26, 29, 33, 34})
        EXPECT_EQ(AndroidApiLevel(DeviceInfo::Android(api).operatingSystem), api);
}

TEST_F(DeviceAndroidBridge, UnknownClassesMethodsAndBadArgumentsRaiseJavaExceptions) {
    Start(33);
    // Runs f and compares the Java class name of what it throws. ADD_FAILURE only records a
    // failure, so the catch cannot mistake it for the expected exception; a C++ exception of
    // another type passes through and fails the test.
    auto expectThrow = [](const std::function<void()>& f, const std::string& javaClass) {
        try {
            f();
            ADD_FAILURE() << "no exception, expected " << javaClass;
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), javaClass) << e.what();
        }
    };
    JavaObject vibrator = Vibrator();
    expectThrow([] { JavaClass("android.os.Nothing"); }, "java.lang.ClassNotFoundException");
    expectThrow([&] { vibrator.Call("buzz"); }, "java.lang.NoSuchMethodError");
    expectThrow([&] { vibrator.Call("vibrate", int32_t{20}); },
                "java.lang.NoSuchMethodError");  // int, not long
    // Here the overload is right and the value is wrong, so the exception differs from that of the
    // int call above.
    expectThrow([&] { vibrator.Call("vibrate", int64_t{-1}); }, "java.lang.IllegalArgumentException");
    expectThrow(
        [&] {
            // Repeat is an index into the timings; with two entries the last valid one is 1.
            vibrator.Call("vibrate", JavaLongArray{0, 20}, 2);
        },
        "java.lang.ArrayIndexOutOfBoundsException");
    expectThrow([] { JavaClass(kPlayerClass).GetStatic<JavaObject>("lastActivity"); },
                "java.lang.NoSuchFieldError");
    JavaClass effects("android.os.VibrationEffect");
    // 256 is one above the strongest amplitude, 255.
    expectThrow([&] { effects.CallStatic<JavaObject>("createOneShot", int64_t{20}, 256); },
                "java.lang.IllegalArgumentException");
    expectThrow(
        [&] {
            // Two timings with a single amplitude: the arrays must have the same length.
            effects.CallStatic<JavaObject>("createWaveform", JavaLongArray{0, 20}, JavaIntArray{0}, -1);
        },
        "java.lang.IllegalArgumentException");
    // A default-made JavaObject acts as Java's null, so calling a method on it raises the null
    // exception.
    expectThrow([] { JavaObject().Call("show"); }, "java.lang.NullPointerException");
    // A failed call is recorded too.
    EXPECT_TRUE(bridge->calls().back().threw);
    // Refused calls appear among the calls but leave no vibration behind.
    EXPECT_TRUE(bridge->vibrations().empty());
}

TEST(DeviceAndroidBridgeAvailability, TheBridgeExistsOnlyOnAndroid) {
    Engine engine;
    Device::Of(engine);
    EXPECT_THROW(JavaClass{kPlayerClass}, JavaException);
    // Reaching it from a thread that is neither the main nor the interface thread is refused.
    Application::SetPlatform(RuntimePlatform::Android);
    // The exception has to be caught inside the thread, since one leaving a thread's function ends
    // the process. The flag is read only after join, so it needs no lock.
    bool threw = false;
    std::thread([&] {
        try {
            JavaClass c(kPlayerClass);
        } catch (const JavaException&) {
            threw = true;
        }
    }).join();
    EXPECT_TRUE(threw);
}

TEST_F(DeviceAndroidBridge, ToastsAreMadeOnTheInterfaceThreadThroughRunOnUiThread) {
    Start(33);
    LogCapture log;
    auto main = std::this_thread::get_id();
    std::thread::id ran;
    JavaObject activity = JavaClass(kPlayerClass).GetStatic<JavaObject>("currentActivity");
    // Off the interface thread a toast is refused, as on Android.
    EXPECT_THROW(JavaClass("android.widget.Toast").CallStatic<JavaObject>("makeText", activity, "x", 0),
                 JavaException);

    // The task captures ran by reference, which works because a headless call returns only after
    // the task has run. The windowed test copies what its tasks need.
    activity.Call(
        "runOnUiThread", JavaRunnable{[&, activity] {
            ran = std::this_thread::get_id();
            JavaObject text = JavaObject::New("java.lang.String", "Check Your Internet Connection");
            JavaObject toast =
                JavaClass("android.widget.Toast").CallStatic<JavaObject>("makeText", activity, text, 0);
            toast.Call("show");
        }});
    // Headless: the interface thread has run the task when the call returns.
    EXPECT_NE(ran, main);
    // The default id belongs to no running thread. Without this check, a task that never ran would
    // also differ from the main thread.
    EXPECT_NE(ran, std::thread::id());
    auto toast = bridge->latestToast();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, "Check Your Internet Connection");
    EXPECT_EQ(toast->duration, 0);
    // Duration 0 is the short toast, shown for 2 seconds; the two checks below sit just inside and
    // just outside that time.
    EXPECT_DOUBLE_EQ(toast->seconds(), 2.0);
    EXPECT_TRUE(toast->visible(toast->shownAt + 1.9));
    EXPECT_FALSE(toast->visible(toast->shownAt + 2.1));
    EXPECT_TRUE(log.Contains("android: Toast \"Check Your Internet Connection\".show()"));
    int onUi = 0;
    // Adds 1 for each call made on the interface thread. The refused makeText and runOnUiThread
    // itself were called from the main thread and do not count.
    for (const auto& c : bridge->calls()) onUi += c.thread == "ui";
    EXPECT_EQ(onUi, 3);  // new String, makeText, show
}

TEST_F(DeviceAndroidBridge, WindowedRunsLetTheInterfaceThreadRunOnItsOwn) {
    Start(33, /*headless=*/false);
    JavaObject activity = JavaClass(kPlayerClass).GetStatic<JavaObject>("currentActivity");
    for (int i = 0; i < 20; ++i)
        activity.Call("runOnUiThread", JavaRunnable{[activity, i] {
                          // activity and i are captured by value because the task may run after
                          // this loop pass has ended.
                          JavaClass("android.widget.Toast")
                              .CallStatic<JavaObject>("makeText", activity, "toast " + std::to_string(i), 1)
                              .Call("show");
                      }});
    // Meanwhile the main thread goes on with its frames and reads the toast state.
    engine.RunFrames(5);
    (void)bridge->latestToast();
    // Without this wait the interface thread might still have tasks left, and the count below
    // could fall short of 20.
    bridge->WaitForUiThread();
    auto toasts = bridge->toasts();
    ASSERT_EQ(toasts.size(), 20u);
    // The last toast posted is also the last recorded, so tasks run in the order they were posted.
    EXPECT_EQ(toasts.back().text, "toast 19");
    EXPECT_EQ(toasts.back().duration, 1);
}

TEST_F(DeviceAndroidBridge, AMissingActivityReadsAsNull) {
    Start(33);
    bridge->SetActivityAvailable(false);
    // A missing activity gives an object that tests false, not an exception, so callers have to
    // check it before use.
    EXPECT_FALSE(JavaClass(kPlayerClass).GetStatic<JavaObject>("currentActivity"));
}

TEST_F(DeviceAndroidBridge, TheShareIntentIsRecordedForTheInterfaceToShow) {
    Start(33);
    JavaClass intentClass("android.content.Intent");
    JavaObject intent = JavaObject::New("android.content.Intent");
    intent.Call<JavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    intent.Call<JavaObject>("setType", "text/plain");
    intent.Call<JavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_SUBJECT"),
                            "Spindle Crash 3D");
    intent.Call<JavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"),
                            "Check Out This Awsome Game Spindle Crash 3D..!! \nmarket://details?id=x.y");
    JavaObject activity = JavaClass(kPlayerClass).GetStatic<JavaObject>("currentActivity");
    activity.Call("startActivity", intent);
    // The chooser wraps the first intent. Its share entry carries the wrapped text along with the
    // title, so both entries have the same text.
    activity.Call("startActivity", intentClass.CallStatic<JavaObject>("createChooser", intent, "Share via"));

    auto shares = bridge->shares();
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0].action, "android.intent.action.SEND");
    EXPECT_EQ(shares[0].type, "text/plain");
    EXPECT_EQ(shares[0].subject, "Spindle Crash 3D");
    EXPECT_EQ(shares[0].text, "Check Out This Awsome Game Spindle Crash 3D..!! \nmarket://details?id=x.y");
    EXPECT_EQ(shares[1].chooserTitle, "Share via");
    EXPECT_EQ(shares[1].text, shares[0].text);
    // The serial tells entries apart even when their text is equal, as it is here.
    EXPECT_EQ(bridge->latestShare()->serial, shares[1].serial);

    // An intent no activity handles fails as on Android.
    EXPECT_THROW(activity.Call("startActivity", JavaObject::New("android.content.Intent", "x.y.NOTHING")),
                 JavaException);
}

TEST_F(DeviceAndroidBridge, ElapsedRealtimeReadsTheDeviceUpTime) {
    Start(33);
    JavaClass clock("android.os.SystemClock");
    EXPECT_EQ(clock.CallStatic<int64_t>("elapsedRealtime"), 3'600'000);
    // 120 frames move the clock by 2 s, at 60 frames a second, so 3600 becomes 3602 when compared
    // in whole seconds.
    engine.RunFrames(120);
    EXPECT_EQ(clock.CallStatic<int64_t>("elapsedRealtime") / 1000, 3602);
}

TEST_F(DeviceAndroidBridge, HapticsPackageVibratesOnAndroidOnly) {
    Start(33);
    Haptics::Vibrate(5);
    // A length of 0 is accepted and recorded, unlike a negative one.
    Haptics::Vibrate(0);
    auto v = bridge->vibrations();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].kind, Kind::Duration);
    EXPECT_EQ(v[0].milliseconds, 5);
    EXPECT_EQ(v[1].milliseconds, 0);
    // The shake mark belongs to the felt 5 ms pulse; 0 ms is recorded but not felt.
    auto mark = bridge->vibrationMark();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->milliseconds, 5);
    // The mark stays up longer than the 5 ms pulse itself: still there after 0.1 s, gone by 0.2 s.
    EXPECT_TRUE(mark->visible(mark->at + 0.1));
    EXPECT_FALSE(mark->visible(mark->at + 0.2));

    // A failure inside the bridge is logged by the package, not thrown into the game.
    LogCapture log;
    // The bridge refuses a negative length. If the exception got out of Haptics, it would end this
    // test before the log is checked.
    Haptics::Vibrate(-3);
    EXPECT_EQ(log.CountType(LogType::Error), 1u);

    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    // The bridge still exists after the platform switch, so an unchanged count shows that the 10
    // ms pulse was not recorded there.
    size_t before = bridge->vibrations().size();
    Haptics::Vibrate(10);
    EXPECT_EQ(bridge->vibrations().size(), before);
}

}  // namespace
