// The in-game display as the scene builds it: the level labels, the progress bar, the tint of the bar's
// parts, the fire ring and its smoothing, the warning sign and the score's look; the cheering of a
// run (pops, praise, the call of fire) clear of the display's plates and quiet under a result page.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gameplay/ShootBallManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/screens/PagesTestScene.h"

namespace {

using engine::Color;
using engine::Image;
using pagestest::PlayWorld;

TEST(GameUi, TheDisplayShowsTheLevelAndTheNextOneAndTurnsTheBarWhiteOnEachUpdate) {
    PlayWorld w;
    spindle::GameUiManager* ui = w.ui();
    ASSERT_TRUE(ui);
    EXPECT_EQ(spindle::GameUiManager::Instance(), w.pages()->uiPage.get());
    EXPECT_EQ(ui->txtNo1->text, "1");
    EXPECT_EQ(ui->txtNo2->text, "2");
    EXPECT_EQ(ui->score->text, "0");

    w.store.SetInt("curr_level", 7);
    ui->lvlProgressBar->color = {0.2f, 0.3f, 0.4f, 0.5f};
    ui->UiUpdate(0.25f, 12);
    EXPECT_EQ(ui->txtNo1->text, "7");
    EXPECT_EQ(ui->txtNo2->text, "8");
    EXPECT_EQ(ui->score->text, "12");
    EXPECT_FLOAT_EQ(ui->lvlProgressBar->fillAmount(), 0.25f);
    EXPECT_EQ(ui->lvlProgressBar->color, Color::white());
}

TEST(GameUi, TheTintKeepsEachPartsAlphaAndSkipsPartsWithoutAnImage) {
    PlayWorld w;
    spindle::GameUiManager* ui = w.ui();
    engine::SceneObject* group = ui->progress.get();
    ASSERT_GE(group->childCount(), 2u);
    group->GetChild(0)->GetComponent<Image>()->color = {1, 1, 1, 0.4f};
    engine::SceneObject::Create("Spacer", group);  // no image: left alone
    ui->SetImageColorSet({0.1f, 0.6f, 0.9f, 0.2f});
    const Color first = group->GetChild(0)->GetComponent<Image>()->color;
    EXPECT_TRUE(Color::Approximately(first, {0.1f, 0.6f, 0.9f, 0.4f})) << first.ToString();
    const Color second = group->GetChild(1)->GetComponent<Image>()->color;
    EXPECT_FLOAT_EQ(second.b, 0.9f);
    EXPECT_FLOAT_EQ(second.a, 1.0f);
}

TEST(GameUi, TheFireRingRestartsEmptyWhenShownEasesTowardTheMeterAndIsAlwaysSlightlyClear) {
    PlayWorld w;
    spindle::GameUiManager* ui = w.ui();
    engine::SceneObject* ring = ui->circleProgressBar.get();
    Image* meter = ui->circleProgressImg.get();
    ASSERT_FALSE(ring->activeSelf());
    EXPECT_TRUE(ui->fire->sceneObject()->activeSelf());  // the flame is switched on at start

    // Shown: empty, then each physics step halves the gap to the target.
    ui->FireProgressVisible(true, {1, 0, 0, 1});
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_FLOAT_EQ(meter->fillAmount(), 0.0f);
    EXPECT_TRUE(Color::Approximately(meter->color, {1, 0, 0, 0.85f}));
    ui->targetAmount = 0.8f;
    ui->FixedUpdate();
    EXPECT_FLOAT_EQ(meter->fillAmount(), 0.4f);
    ui->FixedUpdate();
    EXPECT_FLOAT_EQ(meter->fillAmount(), 0.6f);

    // The same visibility again only recolours: fill and target stay, alpha 0.85 whatever is passed.
    ui->FireProgressVisible(true, {0.2f, 0.4f, 0.6f, 0.1f});
    EXPECT_FLOAT_EQ(meter->fillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(ui->targetAmount, 0.8f);
    EXPECT_TRUE(Color::Approximately(meter->color, {0.2f, 0.4f, 0.6f, 0.85f}));

    // Hiding restarts it from empty.
    ui->FireProgressVisible(false, Color::white());
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FLOAT_EQ(meter->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(ui->targetAmount, 0.0f);

    ui->FireProgressUpdate(0.3f);
    EXPECT_FLOAT_EQ(ui->targetAmount, 0.3f);
    ui->FireWarningVisible(true);
    EXPECT_TRUE(ui->warningObj->activeSelf());
    ui->FireWarningVisible(false);
    EXPECT_FALSE(ui->warningObj->activeSelf());

    ui->ScoreColor({1, 0, 0, 1}, true);
    EXPECT_EQ(ui->score->color, Color(1, 0, 0, 1));
    EXPECT_EQ(ui->score->fontStyle, engine::FontStyle::Bold);
    ui->ScoreColor({1, 0, 0, 1}, false);
    EXPECT_EQ(ui->score->fontStyle, engine::FontStyle::Normal);
}

// The rectangle the label's letters cover on the canvas, at the label's present scale.
engine::Rect InkOnCanvas(const engine::Text& t) {
    const engine::UiFrame frame = engine::FrameOf(*t.sceneObject());
    const engine::TextLayoutResult& layout =
        const_cast<engine::Text&>(t).Layout({frame.rect.width, frame.rect.height});
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::PlacedGlyph& g : layout.glyphs) {
        const engine::Rect r = frame.toCanvas.Apply(
            {frame.rect.x + g.quad.x, frame.rect.y + g.quad.y, g.quad.width, g.quad.height});
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.xMax()),
        y1 = std::max(y1, r.yMax());
    }
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(GameUi, ARunsPopsFanOutItsPraiseAndCallOfFireClearThePlatesAndAllFallQuietUnderTheWinCard) {
    PlayWorld w;
    ASSERT_TRUE(w.Click("PlayButton"));
    w.Run(0.6);
    auto rect = [&](const char* path) {
        return w.Find(path)->GetComponent<engine::RectTransform>()->canvasRect();
    };
    const std::vector<std::string> plates{"GameUi/ScorePlate", "GameUi/FireRing", "GameUi/LevelBar",
                                          "GameUi/FireWarning"};
    std::vector<engine::Text*> pops;
    for (const auto& child : w.Find("GameUi")->children())
        if (child->name() == "ScorePop") pops.push_back(child->GetComponent<engine::Text>());
    ASSERT_GE(pops.size(), 4u);
    auto* praise = w.Find("GameUi/Praise")->GetComponent<engine::Text>();
    auto* call = w.Find("GameUi/FireCall")->GetComponent<engine::Text>();

    // The meter made quick (fire after a few floors, for a second and a half), so that a run earns
    // the call of fire while praise is up. Held all the way down: every frame, the pops in the air
    // spread over the width instead of standing in one column over the ball, and the praise and
    // the call cover none of the plates, nor each other.
    spindle::ShootBallManager* meter = w.game()->fireMeter();
    meter->start = 2;
    meter->fillAvailable = 0.25f;
    meter->shootSpeed = 0.65f;
    w.player.mode = pagestest::SmashPlayer::Mode::Finish;
    float widest = 0;
    std::vector<std::string> praised;
    bool called = false;
    std::set<std::string> covered;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            float lo = 1e9f, hi = -1e9f;
            for (engine::Text* pop : pops)
                if (pop->sceneObject()->activeInHierarchy()) {
                    const float x = InkOnCanvas(*pop).center().x;
                    lo = std::min(lo, x), hi = std::max(hi, x);
                }
            widest = std::max(widest, hi - lo);
            for (engine::Text* label : {praise, call}) {
                if (!label->sceneObject()->activeInHierarchy()) continue;
                if (label == praise && (praised.empty() || praised.back() != label->text))
                    praised.push_back(label->text);
                called = called || label == call;
                for (const std::string& plate : plates)
                    if (Overlap(InkOnCanvas(*label), rect(plate.c_str())))
                        covered.insert(label->text + " over " + plate);
            }
            if (praise->sceneObject()->activeInHierarchy() && call->sceneObject()->activeInHierarchy() &&
                Overlap(InkOnCanvas(*praise), InkOnCanvas(*call)))
                covered.insert(praise->text + " over FIRE!");
            return w.game()->finished();
        },
        90));
    w.player.mode = pagestest::SmashPlayer::Mode::Off;
    EXPECT_TRUE(covered.empty()) << *covered.begin();
    EXPECT_GT(widest, 200);
    // Each word of praise once, in order, as far as the run went.
    const std::vector<std::string> words{"GREAT!", "AMAZING!", "UNSTOPPABLE!"};
    ASSERT_FALSE(praised.empty()) << "no praise";
    ASSERT_LE(praised.size(), words.size());
    EXPECT_TRUE(std::equal(praised.begin(), praised.end(), words.begin()));
    EXPECT_TRUE(called) << "the run never reached fire mode";

    // Under the win card the round's cheering is over.
    w.Frames(2);
    ASSERT_TRUE(w.Shown("GameWin"));
    for (engine::Text* label : pops) EXPECT_FALSE(label->sceneObject()->activeInHierarchy());
    EXPECT_FALSE(praise->sceneObject()->activeInHierarchy());
    EXPECT_FALSE(call->sceneObject()->activeInHierarchy());
}

}  // namespace
