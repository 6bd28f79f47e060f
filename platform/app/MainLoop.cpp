#include "platform/app/MainLoop.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"

namespace engine {

bool ScriptPlayer::Advance() {
    while (ctx_.end == AppContext::End::Running) {
        if (waiting_) {
            if (!waiting_()) return true;
            waiting_ = nullptr;
        }
        if (next_ >= script_.size()) return false;
        waiting_ = ctx_.commands.Run(ctx_, script_[next_++]);
    }
    return true;
}

bool ShouldStop(AppContext& ctx, bool scriptActive) {
    if (ctx.end != AppContext::End::Running) return true;
    if (Application::quitRequested()) return true;
    if (ctx.options.frames && ctx.engine.clock().frameCount >= *ctx.options.frames) return true;
    // Without a script, an autoplay run quits once its rounds are done.
    if (!scriptActive && ctx.options.autoplay && ctx.busy && !ctx.busy()) return true;
    return false;
}

void RunHeadlessLoop(AppContext& ctx, const std::vector<ScriptLine>& script) {
    ScriptPlayer player(ctx, script);
    while (true) {
        if (player.active() && !player.Advance()) {
            if (ctx.end == AppContext::End::Running) ctx.end = AppContext::End::Quit;
            break;
        }
        if (ShouldStop(ctx, player.active())) break;
        ctx.engine.Frame();
        for (auto& f : ctx.perFrame) f(ctx);
    }
    if (ctx.end == AppContext::End::Running) ctx.end = AppContext::End::Quit;
}

}  // namespace engine
