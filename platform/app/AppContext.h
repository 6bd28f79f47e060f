#pragma once
// What a running application gives its commands, its loops and the game's set-up: the engine,
// the options, the store, and the run's end state.

#include <functional>
#include <string>
#include <vector>

#include "platform/app/AppOptions.h"
#include "platform/app/TowerView.h"

namespace engine {

class Engine;
class RunStats;
class PreferenceStore;
class ScriptCommands;
class StateDump;

struct AppContext {
    AppContext(Engine& e, const AppOptions& o, PreferenceStore& s, ScriptCommands& c, StateDump& d)
        : engine(e), options(o), store(s), commands(c), dump(d) {}

    Engine& engine;
    const AppOptions& options;
    PreferenceStore& store;
    ScriptCommands& commands;
    StateDump& dump;

    // How the run ends.
    enum class End { Running, Quit, Kill };
    End end = End::Running;
    int exitCode = 0;
    std::string exitMessage;  // printed on stderr when the run ends with an error

    // Called once per frame, after the frame; the autoplay player and other tools ride here.
    std::vector<std::function<void(AppContext&)>> perFrame;
    // True while a tool (autoplay) still has work; a run without a script waits for it.
    std::function<bool()> busy;
    // Writes a PNG of the current frame; installed by the renderer when it can draw.
    std::function<bool(const std::string& path)> screenshot;
    // The round as a self-playing tool sees it; filled in by the game.
    TowerReader tower;
    // Figures of the frames (--stats, the window's F3 overlay), when they are kept.
    RunStats* stats = nullptr;
    // Told of the real time that passed with no frame while the window was away (minimised or
    // hidden), once it is back and before the foreground notification: a recording writes it down.
    std::vector<std::function<void(double seconds)>> onAway;
    // Where a window keeps its size, place and fullscreen state between launches (empty: not kept).
    std::string windowStateFile;

    void Fail(int code, std::string message) {
        end = End::Quit;
        exitCode = code;
        exitMessage = std::move(message);
    }
};

}  // namespace engine
