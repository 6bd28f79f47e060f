/*
 * Checks that progress keys in the state dump follow the parts behind them. Read before a wallet
 * or clock exists, the dump leaves their keys out and creates neither; read again from the same
 * registration, it gives their current values.
 */
#include "progress/ProgressDump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/StateDump.h"
#include "progress/AntiTime.h"
#include "progress/CoinCounter.h"
#include "progress/ManageStat.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/support/TempDir.h"

using progresstest::Launch;

namespace {

TEST(ProgressDump, KeysAppearOnceTheirPartsExist) {
    testsupport::TempDir dir;
    Launch run(dir.file("prefs.db"), {"2027-03-01T10:00:00", 100});
    engine::StateDump dump(run.engine(), run.store());
    spindle::RegisterProgressDump(dump);

    nlohmann::json before = nlohmann::json::parse(dump.Text());
    EXPECT_FALSE(before.contains("coins"));
    EXPECT_FALSE(before.contains("days"));
    EXPECT_FALSE(before.contains("trusted_now"));
    // Dumping made nothing.
    EXPECT_EQ(spindle::ManageStat::Existing(), nullptr);
    // Existing() has to be used here, since Instance() would make the clock whose absence is being
    // checked.
    EXPECT_EQ(spindle::AntiTime::Existing(), nullptr);

    run.engine().RegisterScene("Play", [] {
        engine::SceneObject::Create("Wallet")->AddComponent<spindle::CoinCounter>()->initialCoinCnt = 40;
    });
    run.engine().LoadSceneNow("Play");
    spindle::ManageStat::Instance();
    run.Wait(90);
    nlohmann::json after = nlohmann::json::parse(dump.Text());
    EXPECT_EQ(after["coins"], 40);
    EXPECT_EQ(after["days"], 0);
    // 10:00:00 plus the 90 s frame. The dump was taken before this test first calls
    // AntiTime::Instance(), so the clock was already running by then.
    EXPECT_EQ(after["trusted_now"], "2027-03-01T10:01:30");
    EXPECT_EQ(after["trusted_now"], spindle::AntiTime::Instance()->Live().ToIso());
}

}  // namespace
