#include "platform/app/MainLoop.h"

#include "platform/app/RunStats.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/net/WebWorker.h"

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
        // On the virtual clock a request takes no time: its answer is in before the next frame,
        // so the same run logs the same lines in the same frames.
        if (WebWorker* web = ctx.engine.GetSystem<WebWorker>(); web && web->pending() > 0)
            web->WaitIdle(std::chrono::seconds(15));
        if (ctx.stats) ctx.stats->BeginFrame();
        ctx.engine.Frame();
        if (ctx.stats) ctx.stats->EndFrame(ctx.engine);
        for (auto& f : ctx.perFrame) f(ctx);
    }
    if (ctx.end == AppContext::End::Running) ctx.end = AppContext::End::Quit;
}

}  // namespace engine
