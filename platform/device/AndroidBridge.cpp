/*
 * Stands in for the Java side of an Android device with a table of classes written in C++. The
 * java_detail functions find the bridge through Current and pass calls on by name; the bridge
 * looks up the class, picks a method whose parameters fit, runs its body, and records and logs the
 * outcome. Failures leave as JavaException, as they would from Java. Tasks for the interface
 * thread go to ui_, and mutex_ guards the records and the settings that several threads may touch.
 */
#include "platform/device/AndroidBridge.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/MainThreadExecutor.h"
#include "platform/device/SystemInfo.h"

namespace engine {

namespace {

// Set by the function handed to ui_ in the constructor, so code on a bridge's interface thread
// reaches that bridge without asking Device.
thread_local AndroidBridge* t_uiBridge = nullptr;

// Names the argument types for a NoSuchMethodError: an int32_t and a string give "int, String". An
// empty value and a null instance both read "null", since neither has a class to name.
std::string ArgTypes(const std::vector<JavaValue>& args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        const JavaValue& v = args[i];
        if (std::holds_alternative<std::monostate>(v))
            out += "null";
        else if (std::holds_alternative<bool>(v))
            out += "boolean";
        else if (std::holds_alternative<int32_t>(v))
            out += "int";
        else if (std::holds_alternative<int64_t>(v))
            out += "long";
        else if (std::holds_alternative<std::string>(v))
            out += "String";
        else if (std::holds_alternative<JavaLongArray>(v))
            out += "long[]";
        else if (std::holds_alternative<JavaIntArray>(v))
            out += "int[]";
        else if (auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&v))
            out += *o ? (*o)->className : "null";
        else
            out += "Runnable";
    }
    return out;
}

std::string Quote(const std::string& s) {
    // The text as it is: the log's escaper (TextEscape) shows its line breaks and control bytes.
    return "\"" + s + "\"";
}

template <class T>
std::string List(const std::vector<T>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::to_string(v[i]);
    return out + "]";
}

}  // namespace

std::string JavaStringState::Describe() const {
    return Quote(text);
}

// synchronousUi_ is taken from env_, because the parameter env has been moved from by then. The
// classes are defined last, in the body, when the members they are stored in exist.
AndroidBridge::AndroidBridge(Environment env)
    : env_(std::move(env)),
      synchronousUi_(env_.synchronousUi),
      ui_("android ui thread", [this] { t_uiBridge = this; }) {
    DefineAndroidClasses(*this);
}

AndroidBridge::~AndroidBridge() {
    // Stopped before any member is destroyed, so that no task on the interface thread meets a
    // bridge that is half gone.
    ui_.Stop();
}

// The order of the tests matters. The interface thread is not the main thread, so it has to be
// recognised first or the second test would refuse it. While MainThreadExecutor is unbound the
// thread is not checked at all.
AndroidBridge& AndroidBridge::Current() {
    if (t_uiBridge) return *t_uiBridge;
    if (MainThreadExecutor::IsBound() && !MainThreadExecutor::IsMainThread())
        throw JavaException(
            "java.lang.IllegalStateException",
            "this thread is not attached to the Java VM (use the main or the interface thread)");
    if (!Application::isAndroid())
        throw JavaException("java.lang.UnsupportedOperationException",
                            "the Java bridge exists only on the Android platform (--platform android)");
    return Device::Current().android();
}

// The level is 33 whenever none can be read: without osText, with a text that does not begin with
// "Android", or when AndroidApiLevel finds no number in it.
int AndroidBridge::apiLevel() const {
    std::string os = env_.osText ? env_.osText() : std::string();
    // A desktop text ("Linux 6.1.0-18-amd64") says nothing about Android.
    if (os.rfind("Android", 0) != 0) return 33;
    return AndroidApiLevel(os).value_or(33);
}

void AndroidBridge::SetActivityAvailable(bool available) {
    std::lock_guard lock(mutex_);
    activityAvailable_ = available;
}

void AndroidBridge::SetHasVibrator(bool has) {
    std::lock_guard lock(mutex_);
    hasVibrator_ = has;
}

void AndroidBridge::SetPackageName(std::string name) {
    std::lock_guard lock(mutex_);
    env_.packageName = std::move(name);
}

void AndroidBridge::SetSynchronousUi(bool synchronous) {
    synchronousUi_ = synchronous;
}

bool AndroidBridge::activityAvailable() const {
    std::lock_guard lock(mutex_);
    return activityAvailable_;
}

bool AndroidBridge::hasVibrator() const {
    std::lock_guard lock(mutex_);
    return hasVibrator_;
}

// Returns a copy made under the lock, since SetPackageName may replace the string from another
// thread at any time.
std::string AndroidBridge::packageName() const {
    std::lock_guard lock(mutex_);
    return env_.packageName;
}

// The name is copied first because def is moved into the table. Defining a class again replaces
// its entry, but the activity and the vibrator made for the first definition stay, so instances
// already handed out remain the device's own. classes_ is written here without mutex_, so no other
// thread may be looking up classes meanwhile.
void AndroidBridge::DefineClass(ClassDef def) {
    std::string name = def.name;
    classes_[name] = std::move(def);
    // The activity and the vibrator service are the device's own, one of each.
    if (name == "com.spindlecrash.engine.PlayerActivity" && !activity_)
        activity_ = Make(name, std::make_shared<JavaLabel>("activity"));
    if (name == "android.os.Vibrator" && !vibrator_)
        vibrator_ = Make(name, std::make_shared<JavaLabel>("vibrator"));
}

std::shared_ptr<JavaInstance> AndroidBridge::Make(std::string className,
                                                  std::shared_ptr<JavaState> state) const {
    auto obj = std::make_shared<JavaInstance>();
    obj->className = std::move(className);
    obj->state = std::move(state);
    return obj;
}

const AndroidBridge::ClassDef& AndroidBridge::FindClass(const std::string& cls) const {
    auto it = classes_.find(cls);
    // A class newer than the device counts as absent: with minApi 26 at level 24 the caller gets
    // the same exception as for an unknown name.
    if (it == classes_.end() || apiLevel() < it->second.minApi)
        throw JavaException("java.lang.ClassNotFoundException", cls);
    return it->second;
}

// Only a failure is recorded; a class that is found leaves no trace in the calls.
void AndroidBridge::RequireClass(const std::string& cls) {
    try {
        FindClass(cls);
    } catch (const JavaException& e) {
        Record("class " + cls + " threw " + e.what(), true);
        throw;
    }
}

bool AndroidBridge::IsInstanceOf(const std::shared_ptr<JavaInstance>& obj, const std::string& cls) const {
    if (!obj || obj->className == cls) return true;  // null fits every object parameter
    auto it = classes_.find(obj->className);
    if (it == classes_.end()) return false;
    // supers is not followed any further, so a class has to list its indirect bases as well. If A
    // lists only B and B lists C, an A does not pass as a C.
    for (const auto& s : it->second.supers)
        if (s == cls) return true;
    return false;
}

// Types must agree exactly, without Java's widening from int to long. Given f(long) and f(int), an
// int32_t therefore selects f(int) whatever their order. Null fits String and object parameters
// but not arrays or a Runnable.
bool AndroidBridge::Matches(const Param& p, const JavaValue& v) const {
    switch (p.type) {
        case JavaType::Boolean:
            return std::holds_alternative<bool>(v);
        case JavaType::Int:
            return std::holds_alternative<int32_t>(v);
        case JavaType::Long:
            return std::holds_alternative<int64_t>(v);
        case JavaType::LongArray:
            return std::holds_alternative<JavaLongArray>(v);
        case JavaType::IntArray:
            return std::holds_alternative<JavaIntArray>(v);
        case JavaType::Runnable:
            return std::holds_alternative<JavaRunnable>(v);
        case JavaType::String:
            if (std::holds_alternative<std::string>(v) || std::holds_alternative<std::monostate>(v))
                return true;
            // A string may also come as an instance of java.lang.String, such as one returned by
            // an earlier call.
            if (auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&v))
                return !*o || IsInstanceOf(*o, "java.lang.String");
            return false;
        case JavaType::Object:
            if (std::holds_alternative<std::monostate>(v)) return true;
            // An empty objectClass takes an instance of any class.
            if (auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&v))
                return p.objectClass.empty() || IsInstanceOf(*o, p.objectClass);
            return false;
    }
    return false;
}

// The text of a value in call records. An instance speaks through its state when it has one, else
// by its class name; what is left at the end is a Runnable, shown as "task".
std::string AndroidBridge::Describe(const JavaValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return "null";
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* l = std::get_if<int64_t>(&v)) return std::to_string(*l);
    if (auto* s = std::get_if<std::string>(&v)) return Quote(*s);
    if (auto* la = std::get_if<JavaLongArray>(&v)) return List(*la);
    if (auto* ia = std::get_if<JavaIntArray>(&v)) return List(*ia);
    if (auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&v)) {
        if (!*o) return "null";
        return (*o)->state ? (*o)->state->Describe() : (*o)->className;
    }
    return "task";
}

std::string AndroidBridge::ThreadName() const {
    if (ui_.IsCurrent()) return "ui";
    if (MainThreadExecutor::IsMainThread()) return "main";
    return "other";
}

// ThreadName is evaluated here, so the entry carries the thread that made the call. The inner
// block releases mutex_ before logging, so other threads do not wait for the log's output.
void AndroidBridge::Record(const std::string& text, bool threw) {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({ThreadName(), text, threw});
    }
    Log::Info("android: " + text);
}

// Finds and runs one method, and records it whether it returns or throws. The call's text is built
// before anything can fail, so a failed call shows its arguments too: C.add(1, 2) is recorded as
// "C.add(1, 2) -> 3" or with "threw" and the reason.
JavaValue AndroidBridge::Invoke(const std::vector<Method>& candidates, const std::string& owner,
                                const std::string& name, const std::shared_ptr<JavaInstance>& self,
                                std::vector<JavaValue>& args, const std::string& target) {
    std::string text = target + "." + name + "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + Describe(args[i]);
    text += ")";
    try {
        int api = apiLevel();
        const Method* found = nullptr;
        // The first candidate that fits wins, so the order in the class table decides between
        // overloads that both accept null.
        for (const Method& m : candidates) {
            if (m.name != name || api < m.minApi || m.params.size() != args.size()) continue;
            bool ok = true;
            for (size_t i = 0; i < args.size() && ok; ++i) ok = Matches(m.params[i], args[i]);
            if (ok) {
                found = &m;
                break;
            }
        }
        if (!found)
            throw JavaException("java.lang.NoSuchMethodError",
                                owner + "." + name + "(" + ArgTypes(args) + ")");
        Invocation inv{*this, self, args};
        // mutex_ is not held here, so a body may call RecordToast, RecordVibration or the bridge
        // itself. Calls made inside the body are recorded ahead of this one, which is written only
        // when the body is done.
        JavaValue result = found->body(inv);
        // A void method and one that returned null both leave an empty value, and neither gets an
        // arrow.
        if (!std::holds_alternative<std::monostate>(result)) text += " -> " + Describe(result);
        Record(text, false);
        return result;
    } catch (const JavaException& e) {
        Record(text + " threw " + e.what(), true);
        throw;
    }
}

JavaValue AndroidBridge::CallStatic(const std::string& cls, const std::string& method,
                                    std::vector<JavaValue> args) {
    const ClassDef* def = nullptr;
    try {
        def = &FindClass(cls);
    } catch (const JavaException& e) {
        // Invoke records only what fails inside it, so a class that cannot be found is recorded
        // here, without arguments.
        Record(cls + "." + method + " threw " + e.what(), true);
        throw;
    }
    return Invoke(def->statics, cls, method, nullptr, args, cls);
}

JavaValue AndroidBridge::GetStatic(const std::string& cls, const std::string& field) {
    std::string text = cls + "." + field;
    try {
        const ClassDef& def = FindClass(cls);
        auto it = def.staticFields.find(field);
        if (it == def.staticFields.end())
            throw JavaException("java.lang.NoSuchFieldError", cls + "." + field);
        // A static field is a function run at each read, so its value can follow the bridge's
        // present state.
        JavaValue v = it->second(*this);
        Record(text + " -> " + Describe(v), false);
        return v;
    } catch (const JavaException& e) {
        Record(text + " threw " + e.what(), true);
        throw;
    }
}

JavaValue AndroidBridge::Call(const std::shared_ptr<JavaInstance>& self, const std::string& method,
                              std::vector<JavaValue> args) {
    // There is no class to look up for a null object, so this is answered before FindClass, and
    // recorded with "null" as the target.
    if (!self) {
        JavaException e("java.lang.NullPointerException",
                        "Attempt to invoke method '" + method + "' on a null object reference");
        Record("null." + method + " threw " + e.what(), true);
        throw e;
    }
    const ClassDef* def = nullptr;
    try {
        def = &FindClass(self->className);
    } catch (const JavaException& e) {
        Record(self->className + "." + method + " threw " + e.what(), true);
        throw;
    }
    // The target is the object's description, not its class, so records tell two instances apart
    // when their states describe them differently.
    return Invoke(def->methods, self->className, method, self, args, Describe(JavaValue(self)));
}

JavaValue AndroidBridge::New(const std::string& cls, std::vector<JavaValue> args) {
    const ClassDef* def = nullptr;
    try {
        def = &FindClass(cls);
    } catch (const JavaException& e) {
        Record("new " + cls + " threw " + e.what(), true);
        throw;
    }
    // Constructors are ordinary entries named "<init>" in the class table, and a record of one
    // reads "new C.<init>(...)".
    return Invoke(def->constructors, cls, "<init>", nullptr, args, "new " + cls);
}

void AndroidBridge::RunOnUiThread(std::function<void()> task) {
    // Running in place also means that, in synchronous mode, the interface thread never waits in
    // RunAndWait for a task queued to itself.
    if (ui_.IsCurrent()) {
        task();  // Android runs it at once when already on the interface thread
        return;
    }
    if (synchronousUi_)
        ui_.RunAndWait(std::move(task));
    else
        ui_.Post(std::move(task));
}

void AndroidBridge::WaitForUiThread() {
    ui_.WaitIdle();
}

void AndroidBridge::RecordVibration(Vibration v) {
    std::lock_guard lock(mutex_);
    // Every request goes into vibrations_, but only one that would be felt moves the mark: a
    // vibrator present, not a cancel, and longer than 0 ms. A cancel leaves the last mark
    // standing. The mark is taken before v is moved away.
    if (hasVibrator_ && v.kind != Vibration::Kind::Cancel && v.milliseconds > 0)
        mark_ = VibrationMark{v.milliseconds, now(), ++serial_};
    vibrations_.push_back(std::move(v));
}

void AndroidBridge::RecordToast(Toast t) {
    std::lock_guard lock(mutex_);
    t.shownAt = now();
    // serial_ is shared by toasts, shares and vibration marks, so it orders them among each other:
    // a toast, a felt vibration and a share in a row might get 1, 2 and 3.
    t.serial = ++serial_;
    toasts_.push_back(std::move(t));
}

void AndroidBridge::RecordShare(Share s) {
    std::lock_guard lock(mutex_);
    s.at = now();
    s.serial = ++serial_;
    shares_.push_back(std::move(s));
}

std::vector<AndroidBridge::CallRecord> AndroidBridge::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<AndroidBridge::Vibration> AndroidBridge::vibrations() const {
    std::lock_guard lock(mutex_);
    return vibrations_;
}

std::vector<AndroidBridge::Toast> AndroidBridge::toasts() const {
    std::lock_guard lock(mutex_);
    return toasts_;
}

std::vector<AndroidBridge::Share> AndroidBridge::shares() const {
    std::lock_guard lock(mutex_);
    return shares_;
}

// mark_ and serial_ are kept. Serials therefore go on rising after a clear, and a reader that
// remembers the last one it saw does not mistake a new toast for an old one.
void AndroidBridge::ClearRecords() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    vibrations_.clear();
    toasts_.clear();
    shares_.clear();
}

std::optional<AndroidBridge::Toast> AndroidBridge::latestToast() const {
    std::lock_guard lock(mutex_);
    if (toasts_.empty()) return std::nullopt;
    return toasts_.back();
}

std::optional<AndroidBridge::Share> AndroidBridge::latestShare() const {
    std::lock_guard lock(mutex_);
    if (shares_.empty()) return std::nullopt;
    return shares_.back();
}

std::optional<AndroidBridge::VibrationMark> AndroidBridge::vibrationMark() const {
    std::lock_guard lock(mutex_);
    return mark_;
}

// ---------------------------------------------------------------- the facade's entry points

namespace java_detail {

JavaValue CallStatic(const std::string& cls, const std::string& method, std::vector<JavaValue> args) {
    return AndroidBridge::Current().CallStatic(cls, method, std::move(args));
}
JavaValue GetStatic(const std::string& cls, const std::string& field) {
    return AndroidBridge::Current().GetStatic(cls, field);
}
JavaValue Call(const std::shared_ptr<JavaInstance>& self, const std::string& method,
               std::vector<JavaValue> args) {
    return AndroidBridge::Current().Call(self, method, std::move(args));
}
// Instance fields have no table here, so each read throws, naming the class or "null". Unlike the
// calls above, it does not pass through the bridge and is not recorded.
JavaValue Get(const std::shared_ptr<JavaInstance>& self, const std::string& field) {
    throw JavaException("java.lang.NoSuchFieldError",
                        (self ? self->className : std::string("null")) + "." + field);
}
JavaValue New(const std::string& cls, std::vector<JavaValue> args) {
    return AndroidBridge::Current().New(cls, std::move(args));
}
void RequireClass(const std::string& cls) {
    AndroidBridge::Current().RequireClass(cls);
}
std::string ClassNameOf(const std::shared_ptr<JavaInstance>& self) {
    return self ? self->className : "";
}
// Null gives an empty string, while an instance of another class throws. A java.lang.String whose
// state is not a JavaStringState also reads as empty.
std::string StringOf(const std::shared_ptr<JavaInstance>& self) {
    if (!self) return "";
    if (self->className != "java.lang.String")
        throw JavaException("java.lang.ClassCastException",
                            self->className + " cannot be cast to java.lang.String");
    auto* str = dynamic_cast<const JavaStringState*>(self->state.get());
    return str ? str->text : "";
}
void ThrowCast(const std::string& what, const char* wanted) {
    throw JavaException("java.lang.ClassCastException", "the result of " + what + " is not " + wanted);
}

}  // namespace java_detail

}  // namespace engine
