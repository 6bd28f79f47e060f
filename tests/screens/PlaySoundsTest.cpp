// The sounds the game adds around its pages and its round, heard where the game changes state: a
// click for every button a press clicks, a tick per coin the wallet takes in, a chime per star
// counted, a ring for a purchase, and the crash once at the ball's death; all of them silenced by
// the sound switch. Heard here as the sound holder's sources that play right after.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedback/SoundsSystemManager.h"
#include "gameplay/BallManager.h"
#include "platform/audio/AudioSource.h"
#include "progress/CoinCounter.h"
#include "screens/ShopPageManager.h"
#include "tests/screens/PagesTestScene.h"

using pagestest::PlayWorld;
using spindle::SoundsSystemManager;

namespace {

// The sources of the clip `name` playing now (the registered one and its copies), in order.
std::vector<engine::AudioSource*> Sounding(const std::string& name) {
    std::vector<engine::AudioSource*> out;
    for (const auto& child : SoundsSystemManager::Instance()->sceneObject()->children())
        if (child->name() == name)
            if (auto* s = child->GetComponent<engine::AudioSource>(); s && s->isPlaying()) out.push_back(s);
    return out;
}

TEST(PlaySounds, EveryButtonPressClicksAndTheSoundSwitchSilencesItWithTheRest) {
    PlayWorld world;
    ASSERT_TRUE(world.Click("SettingsButton"));
    EXPECT_EQ(Sounding("Click").size(), 1u);
    world.Run(0.6);
    // Switching sound off is not heard; switching it back on is.
    ASSERT_TRUE(world.Click("SoundButton"));
    ASSERT_TRUE(SoundsSystemManager::isSoundOff);
    EXPECT_TRUE(Sounding("Click").empty());
    world.Run(0.2);
    ASSERT_TRUE(world.Click("SoundButton"));
    ASSERT_FALSE(SoundsSystemManager::isSoundOff);
    EXPECT_EQ(Sounding("Click").size(), 1u);
    // A press on the play area is no button's: it clicks nothing.
    world.Run(0.2);
    auto& ui = world.engine->System<engine::UiSystem>();
    for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
        ui.Queue(engine::InputEvent::Pointer(type, {540, 1500}));
        world.Frame();
    }
    EXPECT_TRUE(Sounding("Click").empty());
}

TEST(PlaySounds, CoinsTickOneByOneAndAPurchaseRingsOnlyWhenItIsMade) {
    PlayWorld world;
    spindle::CoinCounter* wallet = spindle::CoinCounter::Instance();
    // Three coins, three ticks, each a little later and higher than the last.
    wallet->AddCoins(3);
    std::vector<engine::AudioSource*> ticks = Sounding("Coin");
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_LT(ticks[0]->pitch(), ticks[1]->pitch());
    EXPECT_LT(ticks[1]->pitch(), ticks[2]->pitch());
    EXPECT_LT(ticks[0]->time(), 0.05f);
    world.Run(2.5);
    // A large sum rolls for a while, not for ever.
    wallet->AddCoins(1000);
    EXPECT_EQ(Sounding("Coin").size(), static_cast<size_t>(spindle::CoinCounter::kMaxTicks));
    world.Run(2.5);
    SoundsSystemManager::SoundMute(true);
    wallet->AddCoins(5);
    EXPECT_TRUE(Sounding("Coin").empty());
    SoundsSystemManager::SoundMute(false);

    // The shop: a skin the wallet cannot pay rings nothing; one it can, rings.
    ASSERT_TRUE(world.Click("ShopButton"));
    ASSERT_TRUE(world.RunUntil([&] { return world.Shown("Shop"); }, 5));
    const int price = world.pages()->shopPage->price.at(1);
    wallet->Coins(price - 1);
    ASSERT_TRUE(world.Click("BuySkin1"));
    world.Run(0.6);
    EXPECT_TRUE(Sounding("Purchase").empty());
    wallet->Coins(price);
    ASSERT_TRUE(world.Click("BuySkin1"));
    world.Run(0.6);
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_EQ(Sounding("Purchase").size(), 1u);
}

TEST(PlaySounds, EachStarCountedChimesAndTheCrashIsHeardOnceAtTheBallsDeath) {
    PlayWorld world;
    spindle::GameManager* round = world.game();
    // A round to the finish: in the frame a star is counted, its chime sounds.
    int counted = 0, chimed = 0;
    ASSERT_TRUE(world.Click("PlayButton"));
    world.Run(0.6);
    world.player.mode = pagestest::SmashPlayer::Mode::Finish;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (round->cntStar > counted) {
                counted = round->cntStar;
                chimed += Sounding("Star").empty() ? 0 : 1;
            }
            return round->finished();
        },
        90));
    world.player.mode = pagestest::SmashPlayer::Mode::Off;
    ASSERT_GT(counted, 0);
    EXPECT_EQ(chimed, counted);
    EXPECT_TRUE(Sounding("Crash").empty());

    // The next round, its ball killed as a wall kills it: the crash sounds at the death, once
    // however often the ball is killed.
    world.Run(1);
    ASSERT_TRUE(world.Click("NextButton"));
    world.Run(1);
    ASSERT_TRUE(world.Click("PlayButton"));
    world.Run(1);
    EXPECT_TRUE(Sounding("Crash").empty());
    round->ballMoving->SphereKill();
    EXPECT_EQ(Sounding("Crash").size(), 1u);
    round->ballObj->BallKill();
    world.Frame();
    EXPECT_EQ(Sounding("Crash").size(), 1u);
}

}  // namespace
