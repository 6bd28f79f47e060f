// The game as it ships, plus three script commands for the page tests:
//   smash finish|crash|off   a player holds the finger down while the way under the ball is free (so
//                            the round reaches its finish), holds it down regardless (so the ball
//                            meets a wall), or lets go;
//   until PATH VALUE [S]     waits until the state dump shows VALUE (JSON) at PATH ("pages.GameOver
//                            true", "round.stars 1"), or a number at least N for ">=N" ("fire.fill
//                            >=0.5"); after S seconds of game time (default 120) the run ends with
//                            exit code 4;
//   say TEXT...              writes one line on the debug console, as the game's parts do;
//   message TEXT...          opens the message page with TEXT, as the page controller's callers would;
//   rateus force|level       asks the page controller for the rating page, forced or by the level.
// Everything else, the pages included, is the game's own.

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/AppContext.h"
#include "platform/app/ScriptCommands.h"
#include "platform/app/StateDump.h"
#include "scenes/InstallGame.h"
#include "screens/MainPageManager.h"
#include "tests/screens/SmashPlayer.h"

namespace {

using Args = std::vector<std::string>;

// The words of a command, one space between each.
std::string Joined(const Args& words) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
    return line;
}

// The dump's value at a dotted path, or null.
nlohmann::json At(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* node = &root;
    std::stringstream parts(path);
    for (std::string key; std::getline(parts, key, '.');) {
        if (!node->is_object() || !node->contains(key)) return nullptr;
        node = &(*node)[key];
    }
    return *node;
}

}  // namespace

int main(int argc, char** argv) {
    return engine::RunApp(argc, argv, [](engine::AppContext& ctx) {
        spindle::InstallGame(ctx);
        auto player = std::make_shared<pagestest::SmashPlayer>();
        ctx.commands.Register(
            "smash", "smash finish|crash|off", 1, 1,
            [](const Args& a) -> std::string {
                return a[0] == "finish" || a[0] == "crash" || a[0] == "off" ? ""
                                                                            : "smash: finish, crash or off";
            },
            [player](engine::AppContext&, const Args& a) -> std::function<bool()> {
                using Mode = pagestest::SmashPlayer::Mode;
                player->mode = a[0] == "finish" ? Mode::Finish : a[0] == "crash" ? Mode::Crash : Mode::Off;
                return nullptr;
            });
        ctx.commands.Register(
            "until", "until PATH VALUE [SECONDS]", 2, 3,
            [](const Args& a) -> std::string {
                const bool atLeast = a[1].rfind(">=", 0) == 0;
                if (atLeast ? !engine::ScriptCommands::IsNonNegativeNumber(a[1].substr(2))
                            : !nlohmann::json::accept(a[1]))
                    return "until: \"" + a[1] + "\" is neither a JSON value nor >=N";
                if (a.size() == 3 && !engine::ScriptCommands::IsNonNegativeNumber(a[2]))
                    return "until: \"" + a[2] + "\" is not a number of seconds";
                return "";
            },
            [](engine::AppContext& ctx, const Args& a) -> std::function<bool()> {
                double limit = 120;
                if (a.size() == 3) engine::ScriptCommands::IsNonNegativeNumber(a[2], &limit);
                engine::AppContext* c = &ctx;
                const bool atLeast = a[1].rfind(">=", 0) == 0;
                double least = 0;
                if (atLeast) engine::ScriptCommands::IsNonNegativeNumber(a[1].substr(2), &least);
                const nlohmann::json want = atLeast ? nlohmann::json(a[1]) : nlohmann::json::parse(a[1]);
                const std::string path = a[0];
                const double until = ctx.engine.clock().time + limit;
                return [c, want, atLeast, least, path, until] {
                    const nlohmann::json seen = At(nlohmann::json::parse(c->dump.Text()), path);
                    if (atLeast ? seen.is_number() && seen.get<double>() >= least : seen == want) return true;
                    if (c->engine.clock().time > until) {
                        c->Fail(4, "until: " + path + " never became " + want.dump());
                        return true;
                    }
                    return false;
                };
            });
        ctx.commands.Register("say", "say TEXT...", 1, 64, nullptr,
                              [](engine::AppContext&, const Args& a) -> std::function<bool()> {
                                  if (spindle::MainPageManager* pages = spindle::MainPageManager::Instance())
                                      pages->DebugOut(Joined(a));
                                  return nullptr;
                              });
        ctx.commands.Register("message", "message TEXT...", 1, 64, nullptr,
                              [](engine::AppContext&, const Args& a) -> std::function<bool()> {
                                  if (spindle::MainPageManager* pages = spindle::MainPageManager::Instance())
                                      pages->ShowMessage(Joined(a));
                                  return nullptr;
                              });
        ctx.commands.Register(
            "rateus", "rateus force|level", 1, 1,
            [](const Args& a) -> std::string {
                return a[0] == "force" || a[0] == "level" ? "" : "rateus: force or level";
            },
            [](engine::AppContext&, const Args& a) -> std::function<bool()> {
                if (spindle::MainPageManager* pages = spindle::MainPageManager::Instance())
                    pages->ShowRateUS(a[0] == "force");
                return nullptr;
            });
        ctx.perFrame.push_back([player](engine::AppContext& c) { player->Step(c.engine); });
    });
}
