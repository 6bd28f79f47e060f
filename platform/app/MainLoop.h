#pragma once
// The main loops. Both drive the same frame order; the headless one runs a virtual clock with a
// fixed frame length, so a run is repeatable and much faster than real time.

#include <vector>

#include "platform/app/AppContext.h"
#include "platform/app/ScriptCommands.h"

namespace engine {

// Plays the script between frames and runs until the run ends; returns when ctx.end is set.
void RunHeadlessLoop(AppContext& ctx, const std::vector<ScriptLine>& script);

// Steps the script: starts commands until one has to wait or the script ends. Shared by both loops.
class ScriptPlayer {
public:
    ScriptPlayer(AppContext& ctx, const std::vector<ScriptLine>& script) : ctx_(ctx), script_(script) {}
    // Before a frame: runs what is due. Returns false when the script has ended (the run quits).
    bool Advance();
    bool active() const { return !script_.empty(); }

private:
    AppContext& ctx_;
    const std::vector<ScriptLine>& script_;
    size_t next_ = 0;
    std::function<bool()> waiting_;
};

// Ends the run when nothing is left to do (frame budget spent, autoplay finished, quit asked).
bool ShouldStop(AppContext& ctx, bool scriptActive);

}  // namespace engine
