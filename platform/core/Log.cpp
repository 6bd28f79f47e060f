#include "platform/core/Log.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/core/TextEscape.h"

namespace engine {

std::atomic<double> Log::stamp_{0.0};

namespace {
using SubscriberList = std::vector<std::pair<int, std::shared_ptr<Log::Subscriber>>>;
struct Sinks {
    std::recursive_mutex mutex;
    // Copy-on-write, so writing a record never copies the subscribers themselves.
    std::shared_ptr<const SubscriberList> subscribers = std::make_shared<SubscriberList>();
    int nextToken = 1;
    FILE* file = nullptr;
    std::string filePath;
    bool stderrOn = true;
    // Plain records with no file and no subscriber go nowhere: skip all work for them.
    std::atomic<bool> quiet{true};
    void Refresh() { quiet = !file && subscribers->empty(); }
};
Sinks& sinks() {
    static Sinks s;
    return s;
}
}  // namespace

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

char LogTypeLetter(LogType t) {
    switch (t) {
        case LogType::Error:
            return 'E';
        case LogType::Assert:
            return 'A';
        case LogType::Warning:
            return 'W';
        case LogType::Log:
            return 'L';
        case LogType::Exception:
            return 'X';
    }
    return 'L';
}

namespace {

// The file's line for a record whose text is escaped already.
std::string Stamped(double time, LogType type, const std::string& escaped) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%.3f %c ", time, LogTypeLetter(type));
    return stamp + escaped;
}

// The file stopped taking lines (a full disk, a device that takes nothing): it is closed, and the
// run says so once, on the other sinks, and goes on without it.
void DropFile(Sinks& s, int error) {
    std::fclose(s.file);
    s.file = nullptr;
    s.Refresh();
    Log::Warning("--log: cannot write " + s.filePath + " (" + std::generic_category().message(error) +
                 "); the log goes on without it");
}

}  // namespace

std::string Log::FormatLine(double time, LogType type, std::string_view text) {
    return Stamped(time, type, TextEscape::Escape(text));
}

void Log::Write(LogType type, std::string_view text) {
    Sinks& s = sinks();
    if (type == LogType::Log && s.quiet.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(s.mutex);
    // Every sink, the on-screen console among the subscribers, sees the escaped text.
    const std::string owned = TextEscape::Escape(text);
    if (s.file) {
        std::string line = Stamped(stamp_.load(std::memory_order_relaxed), type, owned);
        line += '\n';
        errno = 0;
        if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::ferror(s.file))
            DropFile(s, errno ? errno : EIO);
    }
    if (s.stderrOn && type != LogType::Log)
        std::fprintf(stderr, "%s: %s\n", LogTypeName(type), owned.c_str());
    // A subscriber may log or subscribe in turn; the recursive lock lets it, the snapshot keeps
    // this iteration valid.
    auto subs = s.subscribers;
    for (auto& entry : *subs) (*entry.second)(type, owned);
}

bool Log::PlainRecordsWanted() {
    return !sinks().quiet.load(std::memory_order_relaxed);
}

int Log::Subscribe(Subscriber sub) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    int t = s.nextToken++;
    auto next = std::make_shared<SubscriberList>(*s.subscribers);
    next->emplace_back(t, std::make_shared<Subscriber>(std::move(sub)));
    s.subscribers = std::move(next);
    s.Refresh();
    return t;
}

void Log::Unsubscribe(int token) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    auto next = std::make_shared<SubscriberList>(*s.subscribers);
    std::erase_if(*next, [&](const auto& e) { return e.first == token; });
    s.subscribers = std::move(next);
    s.Refresh();
}

bool Log::OpenFile(const std::string& path) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.Refresh();
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "w");
    s.filePath = path;
    s.Refresh();
    return s.file != nullptr;
}

void Log::CloseFile() {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (!s.file) return;
    // The lines still in the buffer are written now: a file that takes none of them says so too.
    errno = 0;
    if (std::fflush(s.file) != 0) return DropFile(s, errno ? errno : EIO);
    std::fclose(s.file);
    s.file = nullptr;
    s.Refresh();
}

void Log::SetStderrEnabled(bool on) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.stderrOn = on;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Record> records;
};

LogCapture::LogCapture() : state_(new State) {
    State* st = state_;
    token_ = Log::Subscribe([st](LogType t, const std::string& text) {
        std::lock_guard lock(st->mutex);
        st->records.push_back({t, text});
    });
}

LogCapture::~LogCapture() {
    Log::Unsubscribe(token_);
    delete state_;
}

std::vector<LogCapture::Record> LogCapture::records() const {
    std::lock_guard lock(state_->mutex);
    return state_->records;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    size_t n = 0;
    for (auto& r : state_->records)
        if (r.text.find(fragment) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::CountType(LogType t) const {
    std::lock_guard lock(state_->mutex);
    size_t n = 0;
    for (auto& r : state_->records)
        if (r.type == t) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->records.clear();
}

}  // namespace engine
