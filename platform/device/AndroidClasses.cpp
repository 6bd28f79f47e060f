// The simulated Android classes: the player and its activity, the vibrator service and vibration
// effects, the up-time clock, the build version, toasts, strings and intents. Argument checks follow
// Android's own, so a call Android would refuse is refused here too.

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/device/AndroidBridge.h"

namespace engine {

namespace {

using T = AndroidBridge::JavaType;
using Vibration = AndroidBridge::Vibration;

// These names serve as keys in the class table and as the types that parameters are declared with.
// kIntentClass, for instance, is the name NewIntent gives its objects, the name DefineIntent
// registers, and the type startActivity and createChooser ask for, so all of these have to stay
// the same text.
constexpr const char* kActivityClass = "com.spindlecrash.engine.PlayerActivity";
constexpr const char* kIntentClass = "android.content.Intent";
constexpr const char* kEffectClass = "android.os.VibrationEffect";
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
constexpr const char* kActionView = "android.intent.action.VIEW";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraTitle = "android.intent.extra.TITLE";

// Being noreturn, it can stand as a bare statement in a check: the code after it may rely on the
// condition having been ruled out.
[[noreturn]] void IllegalArgument(const std::string& why) {
    throw JavaException("java.lang.IllegalArgumentException", why);
}

// Formats numbers for log lines: {0, 20, 30} becomes "[0, 20, 30]" and an empty list "[]".
template <class V>
std::string List(const std::vector<V>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::to_string(v[i]);
    return out + "]";
}

// What a VibrationEffect object carries: a complete Vibration, filled in by the create functions
// below and copied into the records when the effect is played. Any kind other than OneShot reads
// as a waveform.
struct EffectState : JavaState {
    Vibration v;
    std::string Describe() const override {
        if (v.kind == Vibration::Kind::OneShot)
            return "OneShot " + std::to_string(v.milliseconds) + " ms amp " + std::to_string(v.amplitude);
        std::string out = "Waveform " + List(v.timings);
        // The amplitudes are filled only by the createWaveform form that takes them, so the log
        // line shows which of the two forms was called.
        if (!v.amplitudes.empty()) out += " amps " + List(v.amplitudes);
        return out + " repeat " + std::to_string(v.repeat);
    }
};

struct ToastState : JavaState {
    std::string text;
    int duration = 0;
    // The text goes through the bridge's own Describe, so it reads in the log the same way as a
    // string argument does.
    std::string Describe() const override { return "Toast " + AndroidBridge::Describe(JavaValue(text)); }
};

// An intent's action, type and extras can be changed after creation, so they are read and written
// under the mutex, which is mutable because Describe is const. The target is set only by
// createChooser, on a brand-new intent and to one that already existed. A chain of targets
// therefore cannot loop back, and Describe can hold one intent's lock while it takes the next
// one's.
struct IntentState : JavaState {
    mutable std::mutex mutex;
    std::string action, type;
    std::map<std::string, std::string> extras;
    std::shared_ptr<JavaInstance> target;  // a chooser's intent
    std::string Describe() const override {
        std::lock_guard lock(mutex);
        std::string out = "Intent(act=" + action;
        if (!type.empty()) out += " type=" + type;
        // The map keeps the extras sorted by key, so the line reads the same whatever order
        // putExtra was called in.
        for (auto& [k, v] : extras) out += " " + k + "=" + AndroidBridge::Describe(JavaValue(v));
        if (target && target->state) out += " target=" + target->state->Describe();
        return out + ")";
    }
};

// Reads a string argument in either form, a plain string or a java.lang.String object. Null and
// values of other kinds read as empty, so a caller that must tell null from empty needs IsNull as
// well. The result refers into the argument or the object it holds: copy it if it has to outlive
// the argument.
const std::string& Str(const JavaValue& v) {
    static const std::string empty;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&v))
        if (*o)
            if (auto* str = dynamic_cast<const JavaStringState*>((*o)->state.get())) return str->text;
    return empty;
}
// Null comes in two forms, the empty value and an object reference that points to nothing; both
// count. An empty string, zero or false does not.
bool IsNull(const JavaValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return true;
    auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&v);
    return o && !*o;
}
// Gives null both for a null reference and for a value that is not an object, so callers need just
// one check before using the result.
std::shared_ptr<JavaInstance> Obj(const JavaValue& v) {
    auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&v);
    return o ? *o : nullptr;
}
// The cast is unchecked: the object must be non-null and carry an IntentState. Callers get it from
// a method of the intent class, from a parameter declared as kIntentClass once null is ruled out,
// or from NewIntent.
IntentState& Intent(const std::shared_ptr<JavaInstance>& self) {
    return static_cast<IntentState&>(*self->state);
}

// Adds up the entries at odd indexes: {0, 100, 50, 200} gives 100 + 200 = 300. A list with fewer
// than two entries gives 0.
int64_t OnTime(const JavaLongArray& timings) {
    // Off and on periods alternate, starting with an off period.
    int64_t on = 0;
    for (size_t i = 1; i < timings.size(); i += 2) on += timings[i];
    return on;
}

// Shared by the pattern form of vibrate and by the waveforms. It throws on the first problem
// found, so callers run it before they record or build anything.
void CheckTimings(const JavaLongArray& timings, int repeat) {
    for (int64_t t : timings)
        if (t < 0) IllegalArgument("timings must all be >= 0 (got " + std::to_string(t) + ")");
    // A repeat of -1 means play once; otherwise it is the index to restart from. With 4 timings, 3
    // passes and 4 throws; with none, only -1 passes. The size is cast to int because comparing -1
    // with an unsigned size would turn it into a huge number and refuse it.
    if (repeat < -1 || repeat >= static_cast<int>(timings.size()))
        throw JavaException(
            "java.lang.ArrayIndexOutOfBoundsException",
            "repeat index " + std::to_string(repeat) + " for " + std::to_string(timings.size()) + " timings");
}

// Used by the constructors and by createChooser. No lock is needed while filling the state, as no
// other thread can reach it yet.
std::shared_ptr<JavaInstance> NewIntent(AndroidBridge& b, std::string action) {
    auto state = std::make_shared<IntentState>();
    state->action = std::move(action);
    return b.Make(kIntentClass, state);
}

// Defines the route the game takes into Android: the player class hands out the activity, and the
// activity gives access to the vibrator, the interface thread and the share sheet.
void DefinePlayer(AndroidBridge& b) {
    AndroidBridge::ClassDef player;
    player.name = kPlayerClass;
    player.staticFields["currentActivity"] = [](AndroidBridge& br) -> JavaValue {
        // Checked at each read, so SetActivityAvailable takes effect from the next read on. The
        // null is an object reference, the same kind of value as a real activity.
        if (!br.activityAvailable()) return std::shared_ptr<JavaInstance>();
        return br.activity();
    };
    b.DefineClass(std::move(player));

    AndroidBridge::ClassDef context;
    context.name = "android.content.Context";
    context.staticFields["VIBRATOR_SERVICE"] = [](AndroidBridge&) -> JavaValue {
        return std::string("vibrator");
    };
    b.DefineClass(std::move(context));

    AndroidBridge::ClassDef act;
    act.name = kActivityClass;
    // The super classes let the activity be passed where a Context is asked for, as in
    // Toast.makeText.
    act.supers = {"android.app.Activity", "android.content.ContextWrapper", "android.content.Context"};
    act.methods.push_back(
        {"getSystemService", {{T::String, ""}}, [](AndroidBridge::Invocation& c) -> JavaValue {
             // Android answers null for a service it does not have.
             if (Str(c.args[0]) == "vibrator") return c.bridge.vibrator();
             return std::shared_ptr<JavaInstance>();
         }});
    // There is no separate application object: the caller gets the activity itself, which also
    // counts as a Context.
    act.methods.push_back({"getApplicationContext", {}, [](AndroidBridge::Invocation& c) -> JavaValue {
                               return c.bridge.activity();
                           }});
    act.methods.push_back({"getPackageName", {}, [](AndroidBridge::Invocation& c) -> JavaValue {
                               return c.bridge.packageName();
                           }});
    act.methods.push_back(
        {"runOnUiThread", {{T::Runnable, ""}}, [](AndroidBridge::Invocation& c) -> JavaValue {
             // An empty task is dropped, since calling an empty std::function would throw. Whether
             // this call waits for the task depends on the bridge's synchronous setting.
             auto task = std::get<JavaRunnable>(c.args[0]).run;
             if (task) c.bridge.RunOnUiThread(std::move(task));
             return {};
         }});
    // Accepts an intent directly or wrapped by createChooser, and records a Share in place of
    // opening a sheet. Anything that could not be shared throws before a record is made.
    act.methods.push_back(
        {"startActivity", {{T::Object, kIntentClass}}, [](AndroidBridge::Invocation& c) -> JavaValue {
             auto intent = Obj(c.args[0]);
             if (!intent)
                 throw JavaException("java.lang.NullPointerException", "startActivity with a null intent");
             AndroidBridge::Share share;
             auto shown = intent;
             {
                 // Takes the title and the wrapped intent out of a chooser. The block ends before
                 // the next lock on purpose: without a chooser, shown is still the same intent,
                 // and locking its mutex a second time on this thread would be undefined
                 // behaviour. Only one level is unwrapped, so a chooser around another chooser is
                 // refused below.
                 IntentState& outer = Intent(intent);
                 std::lock_guard lock(outer.mutex);
                 if (outer.action == kActionChooser && outer.target) {
                     auto it = outer.extras.find(kExtraTitle);
                     share.chooserTitle = it == outer.extras.end() ? "" : it->second;
                     shown = outer.target;
                 }
             }
             IntentState& in = Intent(shown);
             std::lock_guard lock(in.mutex);
             // Only a send action with a type finds a receiver. A view action, a send without
             // setType, or a chooser whose target is null all end here.
             if (in.action != kActionSend || in.type.empty())
                 throw JavaException("android.content.ActivityNotFoundException",
                                     "No Activity found to handle Intent { act=" + in.action +
                                         (in.type.empty() ? "" : " typ=" + in.type) + " }");
             share.action = in.action;
             share.type = in.type;
             // Subject and text are optional; a missing one stays empty in the record.
             if (auto it = in.extras.find(kExtraSubject); it != in.extras.end()) share.subject = it->second;
             if (auto it = in.extras.find(kExtraText); it != in.extras.end()) share.text = it->second;
             c.bridge.RecordShare(std::move(share));
             return {};
         }});
    b.DefineClass(std::move(act));
}

// Defines the vibrator and the effects it plays. The three vibrate forms share a name and are told
// apart by their parameter types. Each reduces its input to one Vibration for the records, with
// milliseconds holding the length or the total on-time, so readers need not know which form was
// called.
void DefineVibration(AndroidBridge& b) {
    AndroidBridge::ClassDef vib;
    vib.name = "android.os.Vibrator";
    vib.methods.push_back({"hasVibrator", {}, [](AndroidBridge::Invocation& c) -> JavaValue {
                               return c.bridge.hasVibrator();
                           }});
    // The trailing 26 is the method's minApi. The answer is the same as hasVibrator: a simulated
    // vibrator, when present, also controls its strength.
    vib.methods.push_back({"hasAmplitudeControl",
                           {},
                           [](AndroidBridge::Invocation& c) -> JavaValue { return c.bridge.hasVibrator(); },
                           26});
    vib.methods.push_back({"vibrate", {{T::Long, ""}}, [](AndroidBridge::Invocation& c) -> JavaValue {
                               int64_t ms = std::get<int64_t>(c.args[0]);
                               // Zero is accepted here, while createOneShot refuses it.
                               if (ms < 0)
                                   IllegalArgument("duration must not be negative (" + std::to_string(ms) +
                                                   ")");
                               Vibration v;
                               v.kind = Vibration::Kind::Duration;
                               v.milliseconds = ms;
                               c.bridge.RecordVibration(std::move(v));
                               return {};
                           }});
    vib.methods.push_back(
        {"vibrate", {{T::LongArray, ""}, {T::Int, ""}}, [](AndroidBridge::Invocation& c) -> JavaValue {
             Vibration v;
             v.kind = Vibration::Kind::Pattern;
             v.timings = std::get<JavaLongArray>(c.args[0]);
             v.repeat = std::get<int32_t>(c.args[1]);
             // Checked before the on-time is added up and recorded, so a refused pattern leaves no
             // vibration behind. An empty pattern with repeat -1 passes and counts as 0 ms.
             CheckTimings(v.timings, v.repeat);
             v.milliseconds = OnTime(v.timings);
             c.bridge.RecordVibration(std::move(v));
             return {};
         }});
    // The effect's values were checked when it was created, so only null is left to refuse. The
    // Vibration is copied, and the same effect can be played again.
    vib.methods.push_back({"vibrate",
                           {{T::Object, kEffectClass}},
                           [](AndroidBridge::Invocation& c) -> JavaValue {
                               auto effect = Obj(c.args[0]);
                               if (!effect)
                                   throw JavaException("java.lang.NullPointerException",
                                                       "vibrate with a null effect");
                               c.bridge.RecordVibration(static_cast<const EffectState&>(*effect->state).v);
                               return {};
                           },
                           26});
    vib.methods.push_back({"cancel", {}, [](AndroidBridge::Invocation& c) -> JavaValue {
                               Vibration v;
                               v.kind = Vibration::Kind::Cancel;
                               c.bridge.RecordVibration(std::move(v));
                               return {};
                           }});
    b.DefineClass(std::move(vib));

    // Vibration effects came with API 26.
    AndroidBridge::ClassDef eff;
    eff.name = kEffectClass;
    // Set on the class, so the factories and DEFAULT_AMPLITUDE need no limit of their own.
    eff.minApi = 26;
    eff.staticFields["DEFAULT_AMPLITUDE"] = [](AndroidBridge&) -> JavaValue { return int32_t{-1}; };
    // Wraps a checked Vibration as an effect object. The factories capture this helper by value
    // because they stay in the class table after DefineVibration has returned; a reference would
    // dangle.
    auto make = [](AndroidBridge& br, Vibration v) -> JavaValue {
        auto state = std::make_shared<EffectState>();
        state->v = std::move(v);
        return br.Make(kEffectClass, state);
    };
    eff.statics.push_back(
        {"createOneShot", {{T::Long, ""}, {T::Int, ""}}, [make](AndroidBridge::Invocation& c) {
             Vibration v;
             v.kind = Vibration::Kind::OneShot;
             v.milliseconds = std::get<int64_t>(c.args[0]);
             v.amplitude = std::get<int32_t>(c.args[1]);
             if (v.milliseconds <= 0)
                 IllegalArgument("duration must be positive (" + std::to_string(v.milliseconds) + ")");
             // Strength 0 is refused for a single pulse, though a waveform may use it for its
             // silent parts. So 1, 255 and -1 pass, while 0 and 256 throw.
             if (v.amplitude != -1 && (v.amplitude < 1 || v.amplitude > 255))
                 IllegalArgument(
                     "amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 "
                     "inclusive (amplitude=" +
                     std::to_string(v.amplitude) + ")");
             return make(c.bridge, std::move(v));
         }});
    // Common to both createWaveform forms. The amplitudes always come in with one entry per
    // timing, so the same checks serve both; withAmps tells whether the caller gave them, and only
    // then are they stored.
    auto waveform = [make](AndroidBridge& br, JavaLongArray timings, JavaIntArray amps, int repeat,
                           bool withAmps) {
        if (timings.empty()) IllegalArgument("timing and amplitude arrays must not be empty");
        if (amps.size() != timings.size())
            IllegalArgument("timing and amplitude arrays must be of equal length (" +
                            std::to_string(timings.size()) + " and " + std::to_string(amps.size()) + ")");
        CheckTimings(timings, repeat);
        // CheckTimings has already ruled out negative values, so "not all zero" means that at
        // least one is positive.
        if (std::all_of(timings.begin(), timings.end(), [](int64_t t) { return t == 0; }))
            IllegalArgument("at least one timing must be greater than zero");
        for (int a : amps)
            if (a != -1 && (a < 0 || a > 255))
                IllegalArgument("amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255 (got " +
                                std::to_string(a) + ")");
        Vibration v;
        v.kind = Vibration::Kind::Waveform;
        v.timings = std::move(timings);
        if (withAmps) v.amplitudes = std::move(amps);
        v.repeat = repeat;
        // The on-time is what has a non-zero strength.
        int64_t on = 0;
        // With amplitudes, timings {100, 50, 200} and strengths {0, 255, -1} give 50 + 200 = 250,
        // as -1 is the default strength and not silence. Without them the odd indexes count, which
        // gives 50. The stored amplitudes are empty in that case and must not be indexed.
        for (size_t i = 0; i < v.timings.size(); ++i)
            if (withAmps ? v.amplitudes[i] != 0 : i % 2 == 1) on += v.timings[i];
        v.milliseconds = on;
        return make(br, std::move(v));
    };
    eff.statics.push_back({"createWaveform",
                           {{T::LongArray, ""}, {T::IntArray, ""}, {T::Int, ""}},
                           [waveform](AndroidBridge::Invocation& c) {
                               return waveform(c.bridge, std::get<JavaLongArray>(c.args[0]),
                                               std::get<JavaIntArray>(c.args[1]),
                                               std::get<int32_t>(c.args[2]), true);
                           }});
    eff.statics.push_back(
        {"createWaveform", {{T::LongArray, ""}, {T::Int, ""}}, [waveform](AndroidBridge::Invocation& c) {
             const auto& timings = std::get<JavaLongArray>(c.args[0]);
             // Off periods at strength 0, on periods at the default strength.
             JavaIntArray amps(timings.size());
             // Four timings get the strengths 0, -1, 0, -1. They only satisfy the shared checks
             // and are not kept in the effect. Empty timings give an empty list, which waveform
             // refuses.
             for (size_t i = 0; i < amps.size(); ++i) amps[i] = i % 2 ? -1 : 0;
             return waveform(c.bridge, timings, amps, std::get<int32_t>(c.args[1]), false);
         }});
    b.DefineClass(std::move(eff));
}

void DefineSystem(AndroidBridge& b) {
    AndroidBridge::ClassDef clock;
    clock.name = "android.os.SystemClock";
    // Returned as a 64-bit value, the Java long. It reads 0 when the environment supplies no
    // clock.
    clock.statics.push_back({"elapsedRealtime", {}, [](AndroidBridge::Invocation& c) -> JavaValue {
                                 return c.bridge.uptimeMillis();
                             }});
    b.DefineClass(std::move(clock));

    AndroidBridge::ClassDef version;
    version.name = "android.os.Build$VERSION";
    // Worked out from the operating-system text at each read, so the version the game sees follows
    // that text.
    version.staticFields["SDK_INT"] = [](AndroidBridge& br) -> JavaValue { return int32_t{br.apiLevel()}; };
    b.DefineClass(std::move(version));

    // A string object wraps plain text so that it can be passed around as an object or a
    // CharSequence. Str unwraps it again wherever a class body expects text.
    AndroidBridge::ClassDef str;
    str.name = "java.lang.String";
    str.supers = {"java.lang.CharSequence"};
    str.constructors.push_back({"<init>", {{T::String, ""}}, [](AndroidBridge::Invocation& c) -> JavaValue {
                                    return c.bridge.Make("java.lang.String",
                                                         std::make_shared<JavaStringState>(Str(c.args[0])));
                                }});
    str.methods.push_back({"toString", {}, [](AndroidBridge::Invocation& c) -> JavaValue {
                               return static_cast<const JavaStringState&>(*c.self->state).text;
                           }});
    str.methods.push_back({"length", {}, [](AndroidBridge::Invocation& c) -> JavaValue {
                               return static_cast<int32_t>(
                                   static_cast<const JavaStringState&>(*c.self->state).text.size());
                           }});
    b.DefineClass(std::move(str));
}

// A toast takes two steps: makeText only builds the object, and show puts a copy of it in the
// records. Showing the same object twice therefore records two toasts.
void DefineToast(AndroidBridge& b) {
    AndroidBridge::ClassDef toast;
    toast.name = "android.widget.Toast";
    // These values match what Toast::seconds tests: 1 lasts 3.5 s and anything else 2 s.
    toast.staticFields["LENGTH_SHORT"] = [](AndroidBridge&) -> JavaValue { return int32_t{0}; };
    toast.staticFields["LENGTH_LONG"] = [](AndroidBridge&) -> JavaValue { return int32_t{1}; };
    toast.statics.push_back(
        {"makeText",
         {{T::Object, "android.content.Context"}, {T::String, ""}, {T::Int, ""}},
         [](AndroidBridge::Invocation& c) -> JavaValue {
             // As on Android: a toast needs a thread with a message loop, the interface thread.
             if (!c.bridge.OnUiThread())
                 throw JavaException("java.lang.RuntimeException",
                                     "Can't toast on a thread that has not called Looper.prepare()");
             // Catches a context that came from currentActivity while no activity was available.
             // The thread check runs first, so a call from the wrong thread gets the
             // RuntimeException even if its context is null too.
             if (IsNull(c.args[0]))
                 throw JavaException("java.lang.NullPointerException", "makeText with a null context");
             auto state = std::make_shared<ToastState>();
             state->text = Str(c.args[1]);
             state->duration = std::get<int32_t>(c.args[2]);
             return c.bridge.Make("android.widget.Toast", state);
         }});
    toast.methods.push_back({"show", {}, [](AndroidBridge::Invocation& c) -> JavaValue {
                                 const auto& s = static_cast<const ToastState&>(*c.self->state);
                                 // Only text and duration are filled in; the shown time and serial
                                 // are still at their defaults when the toast goes to RecordToast.
                                 AndroidBridge::Toast t;
                                 t.text = s.text;
                                 t.duration = s.duration;
                                 c.bridge.RecordToast(std::move(t));
                                 return {};
                             }});
    b.DefineClass(std::move(toast));
}

void DefineIntent(AndroidBridge& b) {
    AndroidBridge::ClassDef in;
    in.name = kIntentClass;
    // Makes a reader for a fixed text. It keeps just the pointer, so it may only be given text
    // that lasts as long as the program, such as the literals above.
    auto constant = [](const char* v) { return [v](AndroidBridge&) -> JavaValue { return std::string(v); }; };
    in.staticFields["ACTION_SEND"] = constant(kActionSend);
    in.staticFields["ACTION_VIEW"] = constant(kActionView);
    in.staticFields["ACTION_CHOOSER"] = constant(kActionChooser);
    in.staticFields["EXTRA_TEXT"] = constant(kExtraText);
    in.staticFields["EXTRA_SUBJECT"] = constant(kExtraSubject);
    in.staticFields["EXTRA_TITLE"] = constant(kExtraTitle);
    // Without an action the intent cannot be started yet: startActivity refuses it until setAction
    // and setType have been called.
    in.constructors.push_back(
        {"<init>", {}, [](AndroidBridge::Invocation& c) -> JavaValue { return NewIntent(c.bridge, ""); }});
    in.constructors.push_back({"<init>", {{T::String, ""}}, [](AndroidBridge::Invocation& c) -> JavaValue {
                                   return NewIntent(c.bridge, Str(c.args[0]));
                               }});
    // Builds a method body from a small function that changes the state. The lock and the return
    // value are handled here, so a new setter only has to say what it assigns and must not lock
    // the mutex itself.
    auto setter = [](auto apply) {
        return [apply](AndroidBridge::Invocation& c) -> JavaValue {
            IntentState& s = Intent(c.self);
            std::lock_guard lock(s.mutex);
            apply(s, c.args);
            return c.self;  // setters return the intent, so calls can be chained
        };
    };
    in.methods.push_back(
        {"setAction", {{T::String, ""}}, setter([](IntentState& s, auto& a) { s.action = Str(a[0]); })});
    in.methods.push_back(
        {"setType", {{T::String, ""}}, setter([](IntentState& s, auto& a) { s.type = Str(a[0]); })});
    // A second call with the same key replaces the earlier text.
    in.methods.push_back({"putExtra", {{T::String, ""}, {T::String, ""}}, setter([](IntentState& s, auto& a) {
                              s.extras[Str(a[0])] = Str(a[1]);
                          })});
    in.methods.push_back({"getAction", {}, [](AndroidBridge::Invocation& c) -> JavaValue {
                              IntentState& s = Intent(c.self);
                              std::lock_guard lock(s.mutex);
                              // The text is copied into the result before the lock is released, so
                              // a later setAction does not alter what the caller holds.
                              return s.action;
                          }});
    in.methods.push_back({"getType", {}, [](AndroidBridge::Invocation& c) -> JavaValue {
                              IntentState& s = Intent(c.self);
                              std::lock_guard lock(s.mutex);
                              return s.type;
                          }});
    in.methods.push_back({"getStringExtra", {{T::String, ""}}, [](AndroidBridge::Invocation& c) -> JavaValue {
                              IntentState& s = Intent(c.self);
                              std::lock_guard lock(s.mutex);
                              auto it = s.extras.find(Str(c.args[0]));
                              // A missing extra is a null object and not an empty string, so a
                              // caller can tell "never set" from "set to nothing".
                              if (it == s.extras.end()) return std::shared_ptr<JavaInstance>();
                              return it->second;
                          }});
    in.statics.push_back({"createChooser",
                          {{T::Object, kIntentClass}, {T::String, ""}},
                          [](AndroidBridge::Invocation& c) -> JavaValue {
                              auto chooser = NewIntent(c.bridge, kActionChooser);
                              IntentState& s = Intent(chooser);
                              // The chooser shares the wrapped intent and does not copy it: extras
                              // added to that intent later still appear when the chooser is
                              // started. A null target is accepted here and refused by
                              // startActivity.
                              s.target = Obj(c.args[0]);
                              s.extras[kExtraTitle] = Str(c.args[1]);
                              return chooser;
                          }});
    b.DefineClass(std::move(in));
}

}  // namespace

// Call this while setting up the bridge, before other threads use it, as DefineClass requires. The
// groups refer to each other's classes by name only, so none needs another's definition in order
// to be built.
void DefineAndroidClasses(AndroidBridge& b) {
    DefinePlayer(b);
    DefineVibration(b);
    DefineSystem(b);
    DefineToast(b);
    DefineIntent(b);
}

}  // namespace engine
