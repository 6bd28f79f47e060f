#pragma once
// --record FILE: the session's inputs written down as a script that --script plays back, so that a
// round played in the window can be replayed headless to the same state. Every input event queued
// with the interface (the mouse, the keys, a script's commands, the autoplayer), every background
// and foreground, and every change of the network come in the frame they reached the game, each
// frame as one "frame SECONDS" line with its exact length, and the time a minimised window spent
// away as "away SECONDS"; the end is "quit" or "kill". The header
// (comments) names the seed and the flags that make the replay start as the session did.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/AppContext.h"

namespace engine {

struct InputEvent;

class Recorder {
public:
    // Starts writing the file of --record; none (with `error`) when it cannot be written. The
    // device clock's start (`deviceTime`, `uptime`) goes into the flags of the replay.
    static std::unique_ptr<Recorder> Open(AppContext& ctx, const std::string& deviceTime, double uptime,
                                          int argc, char** argv, std::string& error);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The session's end: what is still to write, then "quit" (or "kill"), and the file closed.
    void Finish(bool killed);

    // Numbers as the recording writes them: the shortest text that reads back as the same double.
    static std::string Exact(double value);

private:
    Recorder(AppContext& ctx, std::ofstream out);
    void Note(std::string line);
    void Queued(const InputEvent& e);
    void AfterFrame();
    void WatchNetwork();
    void WriteFrames();

    AppContext& ctx_;
    std::ofstream out_;
    // Lines waiting for the frame they reach the game in: each with the frame count at which it
    // came, so that what comes after a frame goes with the next one.
    std::vector<std::pair<int64_t, std::string>> waiting_;
    std::string frameLength_;  // frames not yet written: this length, this many
    int64_t frames_ = 0;
    bool online_ = true;
    int appEvents_ = -1;
    bool finished_ = false;
};

}  // namespace engine
