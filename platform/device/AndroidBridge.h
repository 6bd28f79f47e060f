#pragma once
// The simulated Android behind the Java bridge (JavaBridge.h): a table of classes by name with their
// static fields, constructors and methods, the player's activity, the vibrator service, vibration
// effects, the up-time clock, toasts and intents. Only what the game uses is there; anything else is
// a ClassNotFoundException or NoSuchMethodError. Classes and methods that Android added later (the
// vibration effects of API 26) exist only from that API level, read from the operating-system text.
//
// Every call is recorded (thread-safe; tests read the list) and logged, one line each, such as
// "android: vibrator.vibrate(OneShot 20 ms amp 40)". Tasks given to the activity's runOnUiThread run on
// a separate interface thread; toasts can only be made there, as on Android. What a player would
// notice (the latest toast, a brief shake mark for a vibration, the latest share sheet) is kept for
// the interface layer to draw in windowed runs.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/JavaBridge.h"
#include "platform/device/TaskThread.h"

namespace engine {

// The state a simulated object carries; each class has its own kind.
struct JavaState {
    virtual ~JavaState() = default;
    // How the object reads in log lines: "vibrator", "OneShot 20 ms amp 40", "Toast \"Hi\"".
    virtual std::string Describe() const = 0;
};

// Objects that read as a fixed label ("activity", "vibrator").
struct JavaLabel : JavaState {
    explicit JavaLabel(std::string t) : text(std::move(t)) {}
    std::string text;
    std::string Describe() const override { return text; }
};

// java.lang.String objects.
struct JavaStringState : JavaState {
    explicit JavaStringState(std::string t) : text(std::move(t)) {}
    std::string text;
    std::string Describe() const override;
};

struct JavaInstance {
    std::string className;
    std::shared_ptr<JavaState> state;
};

class AndroidBridge {
public:
    // ---- the class table
    enum class JavaType { Boolean, Int, Long, String, LongArray, IntArray, Object, Runnable };
    struct Param {
        JavaType type;
        std::string objectClass;  // for objects: the class (or a super class) it must be; empty = any
    };
    struct Invocation {
        AndroidBridge& bridge;
        const std::shared_ptr<JavaInstance>& self;  // null for static calls and constructors
        std::vector<JavaValue>& args;
    };
    struct Method {
        std::string name;
        std::vector<Param> params;
        std::function<JavaValue(Invocation&)> body;
        int minApi = 1;
    };
    struct ClassDef {
        std::string name;
        std::vector<std::string> supers;  // classes and interfaces it is also an instance of
        int minApi = 1;
        std::map<std::string, std::function<JavaValue(AndroidBridge&)>> staticFields;
        std::vector<Method> statics, methods, constructors;
    };

    // ---- records
    struct CallRecord {
        std::string thread;  // "main", "ui" or "other"
        std::string text;    // the log line without its "android: " prefix
        bool threw = false;
    };
    struct Vibration {
        enum class Kind { Duration, OneShot, Waveform, Pattern, Cancel } kind = Kind::Duration;
        int64_t milliseconds = 0;  // Duration, OneShot: the length; Waveform, Pattern: the total on-time
        int amplitude = -1;        // OneShot: 1..255, -1 = the device's default strength
        JavaLongArray timings;
        JavaIntArray amplitudes;  // Waveform only
        int repeat = -1;
    };
    struct Toast {
        std::string text;
        int duration = 0;     // 0 short, 1 long
        double shownAt = 0;   // real seconds since start
        uint64_t serial = 0;  // counts toasts shown
        // Android shows a short toast for 2 s and a long one for 3.5 s.
        double seconds() const { return duration == 1 ? 3.5 : 2.0; }
        bool visible(double now) const { return now >= shownAt && now < shownAt + seconds(); }
    };
    struct Share {
        std::string action, type, subject, text, chooserTitle;
        double at = 0;
        uint64_t serial = 0;
    };
    struct VibrationMark {
        int64_t milliseconds = 0;
        double at = 0;
        uint64_t serial = 0;
        // The shake mark shows for the pulse, at least long enough to be seen.
        bool visible(double now) const {
            return now >= at && now < at + std::max(0.15, milliseconds / 1000.0);
        }
    };

    struct Environment {
        std::function<double()> now;            // real seconds since start, any thread
        std::function<int64_t()> uptimeMillis;  // the device clock's up-time
        std::function<std::string()> osText;    // the operating-system text
        std::string packageName = "com.spindlecrash.game";
        bool synchronousUi = true;  // headless: runOnUiThread waits for its task
    };

    explicit AndroidBridge(Environment env);
    ~AndroidBridge();
    AndroidBridge(const AndroidBridge&) = delete;
    AndroidBridge& operator=(const AndroidBridge&) = delete;

    // The bridge of this thread: the interface thread's own, or on the main thread the running
    // engine's (only on the Android platform).
    static AndroidBridge& Current();

    // API level from the operating-system text; 33 when the text carries none.
    int apiLevel() const;
    void SetActivityAvailable(bool available);  // false: "currentActivity" reads null
    void SetHasVibrator(bool has);              // false: vibrations are recorded but not felt
    void SetPackageName(std::string name);
    void SetSynchronousUi(bool synchronous);

    // Adds or replaces a class (tests may add their own), before other threads use the bridge.
    void DefineClass(ClassDef def);

    // ---- the reflective operations behind JavaClass and JavaObject
    JavaValue CallStatic(const std::string& cls, const std::string& method, std::vector<JavaValue> args);
    JavaValue GetStatic(const std::string& cls, const std::string& field);
    JavaValue Call(const std::shared_ptr<JavaInstance>& self, const std::string& method,
                   std::vector<JavaValue> args);
    JavaValue New(const std::string& cls, std::vector<JavaValue> args);
    void RequireClass(const std::string& cls);

    // ---- what happened (thread-safe copies)
    std::vector<CallRecord> calls() const;
    std::vector<Vibration> vibrations() const;
    std::vector<Toast> toasts() const;
    std::vector<Share> shares() const;
    void ClearRecords();
    std::optional<Toast> latestToast() const;
    std::optional<Share> latestShare() const;
    std::optional<VibrationMark> vibrationMark() const;
    // Blocks until the interface thread has run every task handed to it.
    void WaitForUiThread();

    // ---- for the class bodies (AndroidClasses.cpp)
    const std::shared_ptr<JavaInstance>& activity() const { return activity_; }
    const std::shared_ptr<JavaInstance>& vibrator() const { return vibrator_; }
    bool activityAvailable() const;
    bool hasVibrator() const;
    std::string packageName() const;
    bool OnUiThread() const { return ui_.IsCurrent(); }
    void RunOnUiThread(std::function<void()> task);
    double now() const { return env_.now ? env_.now() : 0.0; }
    int64_t uptimeMillis() const { return env_.uptimeMillis ? env_.uptimeMillis() : 0; }
    void RecordVibration(Vibration v);
    void RecordToast(Toast t);
    void RecordShare(Share s);
    std::shared_ptr<JavaInstance> Make(std::string className, std::shared_ptr<JavaState> state) const;
    bool IsInstanceOf(const std::shared_ptr<JavaInstance>& obj, const std::string& cls) const;
    static std::string Describe(const JavaValue& v);

private:
    const ClassDef& FindClass(const std::string& cls) const;  // throws when missing or too new
    JavaValue Invoke(const std::vector<Method>& candidates, const std::string& owner, const std::string& name,
                     const std::shared_ptr<JavaInstance>& self, std::vector<JavaValue>& args,
                     const std::string& target);
    bool Matches(const Param& p, const JavaValue& v) const;
    void Record(const std::string& text, bool threw);
    std::string ThreadName() const;

    Environment env_;
    std::map<std::string, ClassDef> classes_;
    std::shared_ptr<JavaInstance> activity_, vibrator_;

    mutable std::mutex mutex_;
    bool activityAvailable_ = true;
    bool hasVibrator_ = true;
    std::vector<CallRecord> calls_;
    std::vector<Vibration> vibrations_;
    std::vector<Toast> toasts_;
    std::vector<Share> shares_;
    std::optional<VibrationMark> mark_;
    uint64_t serial_ = 0;

    std::atomic<bool> synchronousUi_;
    TaskThread ui_;
};

// Fills the table with the simulated Android classes (AndroidClasses.cpp).
void DefineAndroidClasses(AndroidBridge& bridge);

}  // namespace engine
