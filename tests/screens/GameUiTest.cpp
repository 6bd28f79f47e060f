// The in-game display as the scene builds it: the level labels, the progress bar, the tint of the bar's
// parts, the fire ring and its smoothing, the warning sign and the score's look.

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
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

}  // namespace
