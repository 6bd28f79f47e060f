// The game as it ships, plus one script command for the page tests: "smash finish" has a player hold
// the finger down while the way under the ball is free (so the round reaches its finish), "smash
// crash" holds it down regardless (so the ball meets a wall), "smash off" lets go. Everything else,
// the pages included, is the game's own.

#include <memory>

#include "platform/app/App.h"
#include "platform/app/AppContext.h"
#include "platform/app/ScriptCommands.h"
#include "scenes/InstallGame.h"
#include "tests/screens/SmashPlayer.h"

int main(int argc, char** argv) {
    return engine::RunApp(argc, argv, [](engine::AppContext& ctx) {
        spindle::InstallGame(ctx);
        auto player = std::make_shared<pagestest::SmashPlayer>();
        ctx.commands.Register(
            "smash", "smash finish|crash|off", 1, 1,
            [](const std::vector<std::string>& a) -> std::string {
                return a[0] == "finish" || a[0] == "crash" || a[0] == "off" ? "" : "smash: finish, crash or off";
            },
            [player](engine::AppContext&, const std::vector<std::string>& a) -> std::function<bool()> {
                using Mode = pagestest::SmashPlayer::Mode;
                player->mode = a[0] == "finish" ? Mode::Finish : a[0] == "crash" ? Mode::Crash : Mode::Off;
                return nullptr;
            });
        ctx.perFrame.push_back([player](engine::AppContext& c) { player->Step(c.engine); });
    });
}
