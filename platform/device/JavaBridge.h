#pragma once
// The engine's bridge to Android classes, as game code sees it: classes by name, their static fields
// and calls, objects and their calls, with typed arguments (Java boolean, int, long, long[], int[],
// String, objects and runnables). On the Android platform it reaches the simulated Android of the
// device layer (AndroidBridge); a class, method or field that is not there raises a JavaException, as
// the real bridge does. Use it on the main thread or inside a task on the Android interface thread.
//
//   JavaClass player(kPlayerClass);
//   JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
//   JavaObject vibrator = activity.Call<JavaObject>("getSystemService", "vibrator");
//   vibrator.Call("vibrate", int64_t{20});

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// The engine's Android player class; its static field "currentActivity" is the running activity.
inline constexpr const char* kPlayerClass = "com.spindlecrash.engine.Player";

// A Java exception surfacing through the bridge, e.g. "java.lang.ClassNotFoundException: x.Y".
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, std::string message)
        : std::runtime_error(javaClass + ": " + message),
          javaClass_(std::move(javaClass)),
          message_(std::move(message)) {}
    const std::string& javaClass() const { return javaClass_; }
    const std::string& message() const { return message_; }

private:
    std::string javaClass_, message_;
};

struct JavaInstance;  // a simulated object (AndroidBridge.h)
struct JavaRunnable {
    std::function<void()> run;
};
using JavaLongArray = std::vector<int64_t>;
using JavaIntArray = std::vector<int32_t>;
class JavaObject;
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string, JavaLongArray,
                               JavaIntArray, std::shared_ptr<JavaInstance>, JavaRunnable>;

// A Java object (or null).
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}
    // `new className(args...)`.
    template <class... A>
    static JavaObject New(const std::string& className, const A&... args);

    template <class R = void, class... A>
    R Call(const std::string& method, const A&... args) const;
    template <class R>
    R Get(const std::string& field) const;

    explicit operator bool() const { return instance_ != nullptr; }
    const std::shared_ptr<JavaInstance>& instance() const { return instance_; }
    std::string className() const;

private:
    std::shared_ptr<JavaInstance> instance_;
};

// A Java class by its full name ("android.os.VibrationEffect"); throws when there is none.
class JavaClass {
public:
    explicit JavaClass(std::string name);
    const std::string& name() const { return name_; }

    template <class R = void, class... A>
    R CallStatic(const std::string& method, const A&... args) const;
    template <class R>
    R GetStatic(const std::string& field) const;

private:
    std::string name_;
};

namespace java_detail {

template <class T>
JavaValue ToJava(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, JavaValue>)
        return v;
    else if constexpr (std::is_same_v<D, bool>)
        return JavaValue(v);
    else if constexpr (std::is_same_v<D, int> || std::is_same_v<D, short>)
        return JavaValue(static_cast<int32_t>(v));
    else if constexpr (std::is_same_v<D, long> || std::is_same_v<D, long long>)
        return JavaValue(static_cast<int64_t>(v));
    else if constexpr (std::is_convertible_v<const D&, std::string_view>)
        return JavaValue(std::string(std::string_view(v)));
    else if constexpr (std::is_same_v<D, JavaLongArray> || std::is_same_v<D, JavaIntArray> ||
                       std::is_same_v<D, JavaRunnable>)
        return JavaValue(v);
    else if constexpr (std::is_same_v<D, JavaObject>)
        return JavaValue(v.instance());
    else
        static_assert(!sizeof(D), "no Java type for this argument");
}

template <class... A>
std::vector<JavaValue> Args(const A&... args) {
    return std::vector<JavaValue>{ToJava(args)...};
}

// Reads a result as R; throws a ClassCastException when it is something else.
template <class R>
R FromJava(JavaValue v, const std::string& what);

// Entry points into the simulated Android (AndroidBridge.cpp).
JavaValue CallStatic(const std::string& cls, const std::string& method, std::vector<JavaValue> args);
JavaValue GetStatic(const std::string& cls, const std::string& field);
JavaValue Call(const std::shared_ptr<JavaInstance>& self, const std::string& method,
               std::vector<JavaValue> args);
JavaValue Get(const std::shared_ptr<JavaInstance>& self, const std::string& field);
JavaValue New(const std::string& cls, std::vector<JavaValue> args);
void RequireClass(const std::string& cls);
std::string ClassNameOf(const std::shared_ptr<JavaInstance>& self);
std::string StringOf(const std::shared_ptr<JavaInstance>& self);  // java.lang.String objects as text
[[noreturn]] void ThrowCast(const std::string& what, const char* wanted);

template <class R>
R FromJava(JavaValue v, const std::string& what) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, JavaObject>) {
        if (std::holds_alternative<std::monostate>(v)) return JavaObject();
        if (auto* p = std::get_if<std::shared_ptr<JavaInstance>>(&v)) return JavaObject(*p);
        ThrowCast(what, "an object");
    } else if constexpr (std::is_same_v<R, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        if (auto* p = std::get_if<std::shared_ptr<JavaInstance>>(&v)) return StringOf(*p);
        ThrowCast(what, "a String");
    } else if constexpr (std::is_same_v<R, int64_t> || std::is_same_v<R, long long>) {
        if (auto* l = std::get_if<int64_t>(&v)) return static_cast<R>(*l);
        if (auto* i = std::get_if<int32_t>(&v)) return static_cast<R>(*i);
        ThrowCast(what, "a long");
    } else if constexpr (std::is_same_v<R, int32_t> || std::is_same_v<R, int>) {
        if (auto* i = std::get_if<int32_t>(&v)) return *i;
        ThrowCast(what, "an int");
    } else if constexpr (std::is_same_v<R, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        ThrowCast(what, "a boolean");
    } else if constexpr (std::is_same_v<R, JavaValue>) {
        return v;
    } else {
        static_assert(!sizeof(R), "no conversion from a Java value to this type");
    }
}

}  // namespace java_detail

template <class... A>
JavaObject JavaObject::New(const std::string& className, const A&... args) {
    return java_detail::FromJava<JavaObject>(java_detail::New(className, java_detail::Args(args...)),
                                             "new " + className);
}

template <class R, class... A>
R JavaObject::Call(const std::string& method, const A&... args) const {
    return java_detail::FromJava<R>(java_detail::Call(instance_, method, java_detail::Args(args...)), method);
}

template <class R>
R JavaObject::Get(const std::string& field) const {
    return java_detail::FromJava<R>(java_detail::Get(instance_, field), field);
}

inline std::string JavaObject::className() const {
    return java_detail::ClassNameOf(instance_);
}

inline JavaClass::JavaClass(std::string name) : name_(std::move(name)) {
    java_detail::RequireClass(name_);
}

template <class R, class... A>
R JavaClass::CallStatic(const std::string& method, const A&... args) const {
    return java_detail::FromJava<R>(java_detail::CallStatic(name_, method, java_detail::Args(args...)),
                                    name_ + "." + method);
}

template <class R>
R JavaClass::GetStatic(const std::string& field) const {
    return java_detail::FromJava<R>(java_detail::GetStatic(name_, field), name_ + "." + field);
}

}  // namespace engine
