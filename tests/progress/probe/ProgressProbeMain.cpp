// A scene on the real application loop with the trusted clock, a wallet (250 coins for new players)
// and the statistics service, the progress keys in the dump, and the script command "addcoins N", so
// tests can see progress carried between real processes. At start it writes the clock's start-up text
// to the log, as the page controller does on its console.

#include <string>

#include "platform/app/App.h"
#include "platform/app/AppContext.h"
#include "platform/app/ScriptCommands.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "progress/AntiTime.h"
#include "progress/CoinCounter.h"
#include "progress/ManageStat.h"
#include "progress/ProgressDump.h"

namespace {

class StatsUser : public engine::ComponentT<StatsUser> {
public:
    void Awake() override { spindle::ManageStat::Instance(); }
    void Start() override { engine::Log::Info("Anti CHEAT: " + spindle::AntiTime::Instance()->StrDebug()); }
};

}  // namespace

int main(int argc, char** argv) {
    return engine::RunApp(argc, argv, [](engine::AppContext& ctx) {
        ctx.engine.RegisterScene("Probe", [] {
            engine::SceneObject::Create("Clock")->AddComponent<spindle::AntiTime>();
            engine::SceneObject::Create("Wallet")->AddComponent<spindle::CoinCounter>()->initialCoinCnt = 250;
            engine::SceneObject::Create("Stats")->AddComponent<StatsUser>();
        });
        spindle::RegisterProgressDump(ctx.dump);
        ctx.commands.Register(
            "addcoins", "addcoins N", 1, 1,
            [](const std::vector<std::string>& args) {
                return engine::ScriptCommands::IsCount(args[0]) ? "" : "addcoins: N is a count of coins";
            },
            [](engine::AppContext&, const std::vector<std::string>& args) -> std::function<bool()> {
                if (spindle::CoinCounter* wallet = spindle::CoinCounter::Instance())
                    wallet->AddCoins(std::stoi(args[0]));
                return nullptr;
            });
    });
}
