/*
 * Turns a running session into the lines of a replay script. Queued input, app events and time
 * away arrive through callbacks hooked up in the constructor and pass through Note, which stamps
 * each line with the current frame count and parks it in waiting_. After a frame, AfterFrame moves
 * the lines that came before it to the file and counts the frame into a run of equal lengths,
 * which WriteFrames later puts out as one line. Finish, called directly or by the destructor,
 * writes what is left and closes the file.
 */
#include "platform/app/Recorder.h"

#include <charconv>

#include "platform/app/InputCommands.h"
#include "platform/core/Engine.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

// Anything but NotReachable counts as on, so a change between two reachable kinds writes no line.
bool Online(Engine& e) {
    return e.app().reachability != NetworkReachability::NotReachable;
}

}  // namespace

std::string Recorder::Exact(double value) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 are enough.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "0";
}

std::unique_ptr<Recorder> Recorder::Open(AppContext& ctx, const std::string& deviceTime, double uptime,
                                         int argc, char** argv, std::string& error) {
    const AppOptions& o = ctx.options;
    // Opened before any callback is set, so a failure leaves nothing hooked up; trunc drops what a
    // file of that name held.
    std::ofstream out(o.record, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + o.record;
        return nullptr;
    }
    // What makes a replay start as the session did; the frames carry their own lengths, and the
    // autoplayer's presses are in the recording like any other.
    std::vector<std::string> replayFlags{"--seed",        std::to_string(ctx.engine.config().seed),
                                         "--platform",    o.platform,
                                         "--network",     Online(ctx.engine) ? "on" : "off",
                                         "--device-time", deviceTime,
                                         "--uptime",      Exact(uptime)};
    if (!o.scene.empty()) replayFlags.insert(replayFlags.end(), {"--scene", o.scene});
    if (o.debugConsole) replayFlags.push_back("--debug-console");
    if (!o.remoteSettings.empty())
        replayFlags.insert(replayFlags.end(), {"--remote-settings", o.remoteSettings});
    if (!o.adsConfig.empty()) replayFlags.insert(replayFlags.end(), {"--ads-config", o.adsConfig});
    std::string commandLine;
    for (int i = 0; i < argc; ++i) commandLine += (i ? " " : "") + std::string(argv[i]);
    std::string flags;
    for (const std::string& f : replayFlags) {
        if (!flags.empty()) flags += ' ';
        // A value with a space is quoted so that a shell reads it as one word: my file.json
        // becomes 'my file.json'.
        flags += f.find(' ') == std::string::npos ? f : "'" + f + "'";
    }
    // Header lines start with '#', which the script reader skips as comments.
    out << "# Spindle Crash 3D: a recorded session, one \"frame\" line per frame with its length in "
           "seconds.\n"
        << "# Play it back from the data directory the session started on (a fresh one, or a copy):\n"
        << "#   spindle-crash --headless --script FILE " << flags << "\n"
        << "# seed " << ctx.engine.config().seed << "\n"
        << "# flags: " << flags << "\n"
        << "# recorded by: " << commandLine << "\n";
    return std::unique_ptr<Recorder>(new Recorder(ctx, std::move(out)));
}

Recorder::Recorder(AppContext& ctx, std::ofstream out) : ctx_(ctx), out_(std::move(out)) {
    // Taken before the hooks: the starting state is already in the --network flag, so only later
    // changes become lines.
    online_ = Online(ctx_.engine);
    ctx_.engine.System<UiSystem>().onQueued = [this](const InputEvent& e) { Queued(e); };
    appEvents_ = ctx_.engine.SubscribeAppEvents([this](AppEvent e) {
        if (e == AppEvent::Background) Note("background");
        if (e == AppEvent::Foreground) Note("foreground");
    });
    // This callback and the next stay in their lists after Finish and hold `this`; finished_ makes
    // them do nothing then, and the recorder must live as long as they can be called.
    ctx_.perFrame.push_back([this](AppContext&) { AfterFrame(); });
    ctx_.onAway.push_back([this](double seconds) {
        if (!finished_) Note("away " + Exact(seconds));
    });
}

Recorder::~Recorder() {
    // Finish uses the engine, so the engine must outlive the recorder.
    if (!finished_) Finish(false);
}

void Recorder::Note(std::string line) {
    // Looked at first, so that a network change stands before the event that revealed it.
    WatchNetwork();
    waiting_.emplace_back(ctx_.engine.clock().frameCount, std::move(line));
}

// A change of the network is written where it is first seen: at the next event or frame.
void Recorder::WatchNetwork() {
    const bool online = Online(ctx_.engine);
    if (online == online_) return;
    online_ = online;
    waiting_.emplace_back(ctx_.engine.clock().frameCount, online ? "network on" : "network off");
}

void Recorder::Queued(const InputEvent& e) {
    using T = InputEvent::Type;
    // Pointer events in the script's terms: canvas units from the top left, in double so that
    // they read back as the very floats they were.
    auto where = [&] {
        return Exact(e.position.x) + " " +
               Exact(static_cast<double>(UiDrawList::kCanvasHeight) - static_cast<double>(e.position.y));
    };
    auto point = [&](const char* kind) { return std::string("pointer ") + kind + " " + where(); };
    switch (e.type) {
        case T::PointerDown:
            Note(point("down"));
            break;
        case T::PointerMove:
            Note(point("move"));
            break;
        case T::PointerUp:
            Note(point("up"));
            break;
        case T::Scroll:
            Note("wheel " + where() + " " + Exact(e.delta.y));
            break;
        case T::FingerDown:
            Note("finger down");
            break;
        case T::FingerUp:
            Note("finger up");
            break;
        case T::KeyDown:
        case T::KeyUp:
            // A key with no script name leaves no line.
            if (const char* name = KeyName(e.key))
                Note(std::string("key ") + (e.type == T::KeyDown ? "down " : "up ") + name);
            break;
    }
}

void Recorder::WriteFrames() {
    // Nothing to write before the first frame, or when the run was just written.
    if (frames_ == 0) return;
    out_ << "frame " << frameLength_;
    if (frames_ > 1) out_ << ' ' << frames_;
    out_ << '\n';
    frames_ = 0;
}

void Recorder::AfterFrame() {
    if (finished_) return;
    // A change seen here carries the count of the frame just run, so it fails the test below and
    // goes with the next frame.
    WatchNetwork();
    // What came before this frame reached the game in it.
    const int64_t frame = ctx_.engine.clock().frameCount;
    // Stamps never decrease along waiting_, so the lines due are a prefix of it.
    size_t n = 0;
    while (n < waiting_.size() && waiting_[n].first < frame) ++n;
    const std::string length = Exact(ctx_.engine.clock().realDelta);
    // A due line or a new length ends the run. Three frames of 0.02, then a press before the
    // fourth, give "frame 0.02 3", "finger down", and a new run starting at 1.
    if (n > 0 || length != frameLength_) {
        // The old run goes out before the lines, and before frameLength_ changes, since those
        // frames came earlier and had the old length.
        WriteFrames();
        for (size_t i = 0; i < n; ++i) out_ << waiting_[i].second << '\n';
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(n));
        frameLength_ = length;
    }
    ++frames_;
}

void Recorder::Finish(bool killed) {
    if (finished_) return;
    // Set first, so a second call, or the destructor after an explicit one, writes nothing more.
    finished_ = true;
    WatchNetwork();
    WriteFrames();
    // Background and foreground after the last frame acted at once; input left queued never
    // reached the game, and replays the same way.
    for (const auto& [frame, line] : waiting_) out_ << line << '\n';
    waiting_.clear();
    out_ << (killed ? "kill" : "quit") << '\n';
    out_.flush();
    out_.close();
    // The interface system may already be gone, hence the check; its callback holds `this` and
    // must not outlast the recorder.
    if (UiSystem* ui = ctx_.engine.GetSystem<UiSystem>()) ui->onQueued = nullptr;
    ctx_.engine.UnsubscribeAppEvents(appEvents_);
}

}  // namespace engine
