#pragma once
// The engine log: one stream of records (log, warning, error, assert, exception) with sinks on
// stderr (terse: warnings and worse), an optional file (one line per record: game time with three
// decimals, the type letter L/W/E/A/X, the text), and any number of subscribers (tests capture
// through one). Every sink gets the text through TextEscape: control bytes as \xNN, a line break as
// "\n", over-long tokens cut. Safe to call from any thread.

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

// "Error", "Assert", "Warning", "Log", "Exception".
const char* LogTypeName(LogType t);
// The file sink's letter: L, W, E, A, X.
char LogTypeLetter(LogType t);

class Log {
public:
    using Subscriber = std::function<void(LogType, const std::string& text)>;

    static void Write(LogType type, std::string_view text);
    static void Info(std::string_view text) { Write(LogType::Log, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Assert(std::string_view text) { Write(LogType::Assert, text); }
    static void Exception(std::string_view text) { Write(LogType::Exception, text); }

    // True when a plain record (type Log) would reach a sink: a file or a subscriber. Code that
    // builds costly texts for plain records asks first, since without a sink they are dropped.
    static bool PlainRecordsWanted();

    static int Subscribe(Subscriber s);
    static void Unsubscribe(int token);

    // Records go to this file from now on (empty path: none). Returns false when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Records of this type and worse (Error < Assert < Warning < Log order aside) reach stderr.
    static void SetStderrEnabled(bool warningsAndErrors);

    // Game time stamped on records; the frame loop keeps it current.
    static void SetStampTime(double t) { stamp_.store(t, std::memory_order_relaxed); }

    // The file sink's line for a record (without the trailing newline).
    static std::string FormatLine(double time, LogType type, std::string_view text);

private:
    static std::atomic<double> stamp_;
};

// Collects every record while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Record {
        LogType type;
        std::string text;
    };
    std::vector<Record> records() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    size_t CountType(LogType t) const;
    void Clear();

private:
    int token_;
    struct State;
    State* state_;
};

}  // namespace engine
