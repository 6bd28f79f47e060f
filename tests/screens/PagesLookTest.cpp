// How the pages read, in pictures the game's GL renderer draws offscreen on the headless clock
// (under xvfb-run, skipped when it is not installed), checked where the layout puts each element:
// the menu on three palettes, its captions against whatever lies behind them and the ball in the
// level's colour; the level-complete card over the round's score; the game-over ribbon's two tails;
// and the device's toasts, Android's and the desktop's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gameplay/BallMovingManager.h"
#include "gameplay/SkinMananger.h"
#include "platform/render/Camera.h"
#include "platform/render/UiDrawList.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ToastView.h"
#include "screens/MainMenuManager.h"
#include "tests/screens/PagesTestScene.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/Picture.h"
#include "tests/support/PinnedLayouts.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Color;
using engine::Rect;
using testsupport::HueGap;
using testsupport::Picture;
using testsupport::ToHsv;

bool Light(const Color& c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool Dark(const Color& c) {
    return ToHsv(c).val < 0.45f;
}

Rect CanvasRect(pagestest::PlayWorld& w, const std::string& path) {
    return w.Find(path)->GetComponent<engine::RectTransform>()->canvasRect();
}

// The rectangle's pixels mirrored about its own middle: the share of those for which `test` holds
// on one side but not on the other, over the outer `edge` share of its width at either end.
template <class F>
float MirrorMismatch(const Picture& p, const Rect& r, float edge, F test) {
    const float k = static_cast<float>(p.w) / engine::UiDrawList::kCanvasWidth;
    const int x0 = static_cast<int>(r.x * k), x1 = static_cast<int>(r.xMax() * k) - 1;
    const int y0 = static_cast<int>((engine::UiDrawList::kCanvasHeight - r.yMax()) * k),
              y1 = static_cast<int>((engine::UiDrawList::kCanvasHeight - r.y) * k);
    const int span = static_cast<int>(static_cast<float>(x1 - x0) * edge);
    int differ = 0, any = 0;
    for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
        for (int d = 0; d < span; ++d) {
            const bool left = test(p.px[static_cast<size_t>(y * p.w + x0 + d)]);
            const bool right = test(p.px[static_cast<size_t>(y * p.w + x1 - d)]);
            any += left || right ? 1 : 0;
            differ += left != right ? 1 : 0;
        }
    return any ? static_cast<float>(differ) / static_cast<float>(any) : 1;
}

// The loading scene hands over to "Play" at this game time, and the ball is at the top of its
// second hop this long after that (a hop is pi / 6 seconds, its top half-way).
constexpr double kPlayLoads = 4.033, kTopOfSecondHop = 1.5 * 3.14159265 / 6;

TEST(PagesLook, TheMenuReadsOnThreePalettesWithTheBallInTheLevelsColour) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    // Under the menu; a round button's caption goes with its button.
    const std::vector<std::string> captions{"Title",
                                            "SettingsButton/SettingsButtonCaption",
                                            "ShopButton/ShopButtonCaption",
                                            "ShareButton/ShareButtonCaption",
                                            "MoreGamesButton/MoreGamesButtonCaption",
                                            "PrivacyButton/PrivacyButtonCaption",
                                            "ContactButton/ContactButtonCaption",
                                            "VibrationButtonCaption"};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The level's palette, the captions' places and the ball's place on the screen at the top of
        // its second hop after the round is built, as the game has them at the picture (the hop is
        // the same on every run whatever the level; near its top the ball hardly moves, so a frame
        // more or less does not matter).
        pagestest::WorldOptions o;
        o.level = level;
        std::map<std::string, Rect> at;
        spindle::ColorSkinManger palette;
        engine::Vector2 ball;
        float radius = 0;
        {
            pagestest::PlayWorld w(o);
            palette = spindle::SkinMananger::Instance()->GiveScreen(level);
            w.Find("MainMenu")->SetActive(true);
            w.Run(kTopOfSecondHop);
            for (const std::string& c : captions) at[c] = CanvasRect(w, "MainMenu/" + c);
            const engine::Camera* camera = engine::Camera::main();
            const engine::Vector3 centre =
                w.game()->ballMoving->transform().position() + engine::Vector3(0, 0.15f, 0);
            const engine::Vector3 v = camera->WorldToViewportPoint(centre);
            const engine::Vector3 e = camera->WorldToViewportPoint(
                centre + camera->transform().TransformDirection(engine::Vector3::right()) * 0.15f);
            ball = {v.x, 1 - v.y};
            radius = std::fabs(e.x - v.x);
        }

        testsupport::TempDir dir;
        std::filesystem::create_directories(dir.file("data"));
        {
            engine::PreferenceStore store(dir.file("data/prefs.db"));
            store.SetInt("curr_level", level);
            store.Save();
        }
        testsupport::WriteText(dir.file("script.txt"),
                               "wait " + std::to_string(kPlayLoads + kTopOfSecondHop) + "\nscreenshot " +
                                   dir.file("menu.png") + "\nquit\n");
        auto r = testsupport::RunUnderXvfb(
            xvfb, "1280x1024x24", SC_GAME_BINARY,
            {"--headless", "--data-dir", dir.file("data"), "--seed", "3", "--script", dir.file("script.txt"),
             "--ads-config", testsupport::UnfilledAdsUrl()},
            dir.path().string());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Picture menu(dir.file("menu.png"));
        ASSERT_GT(menu.w, 0);
        if (const char* keep = std::getenv("SC_KEEP_PICTURES"))
            std::filesystem::copy_file(dir.file("menu.png"),
                                       std::string(keep) + "/menu" + std::to_string(level) + ".png",
                                       std::filesystem::copy_options::overwrite_existing);

        // Every caption over the game: white letters and the dark outline round them, whatever the
        // palette's backdrop and the tower behind.
        for (const std::string& c : captions) {
            EXPECT_GT(menu.ShareInCanvas(at.at(c), Light), 0.025f) << c;
            EXPECT_GT(menu.ShareInCanvas(at.at(c), Dark), 0.025f) << c;
        }
        // The ball wears the palette's ball colour.
        const float hue = ToHsv(palette.col4).hue,
                    aspect = static_cast<float>(menu.w) / static_cast<float>(menu.h);
        const float share =
            menu.Share(ball.x - radius * 0.5f, ball.y - radius * 0.5f * aspect, ball.x + radius * 0.5f,
                       ball.y + radius * 0.5f * aspect, [&](const Color& c) {
                           const auto s = ToHsv(c);
                           return s.sat > 0.35f && s.val > 0.35f && HueGap(s.hue, hue) < 14;
                       });
        EXPECT_GT(share, 0.6f) << "the ball is not in " << palette.col4.ToString();
    }
}

TEST(PagesLook, TheWinCardCoversTheScoreAndTheGameOverRibbonsTailsMirrorEachOther) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    Rect score, ribbon;
    {
        pagestest::PlayWorld w;
        for (const char* page : {"GameOver", "GameUi"}) w.Find(page)->SetActive(true);
        w.Frame();
        score = CanvasRect(w, "GameUi/Score");
        ribbon = CanvasRect(w, "GameOver/Ribbon");
    }
    testsupport::TempDir dir;
    auto file = [&](const std::string& name) { return dir.file(name); };
    testsupport::WriteText(file("script.txt"),
                           "until pages.MainMenu true 15\nclick PlayButton\nwait 0.7\nsmash finish\n"
                           "until round.finished true 150\nsmash off\nwait 1.2\nscreenshot " +
                               file("win.png") +
                               "\nclick NextButton\nwait 0.7\nclick PlayButton\nwait 0.7\nsmash crash\n"
                               "until pages.GameOver true 150\nsmash off\nwait 1\nscreenshot " +
                               file("over.png") + "\nquit\n");
    auto r = testsupport::RunUnderXvfb(xvfb, "1280x1024x24", SC_PAGES_PROBE,
                                       {"--headless", "--data-dir", file("data"), "--seed", "5", "--script",
                                        file("script.txt"), "--ads-config", testsupport::UnfilledAdsUrl()},
                                       dir.path().string(), {testsupport::PinnedResources(dir)});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The round's score (dark figures at the top of the display) does not show through the
    // level-complete page: its card and stars stand over it.
    Picture win(file("win.png")), over(file("over.png"));
    ASSERT_GT(win.w, 0);
    ASSERT_GT(over.w, 0);
    EXPECT_LT(win.ShareInCanvas(score, Dark), 0.005f);

    // The ribbon's tails: the same deep red at both ends, mirrored.
    auto lip = [](const Color& c) {
        const auto s = ToHsv(c);
        return s.sat > 0.6f && s.val > 0.45f && s.val < 0.8f && (s.hue > 330 || s.hue < 10);
    };
    EXPECT_GT(over.ShareInCanvas({ribbon.x, ribbon.y, ribbon.width * 0.15f, ribbon.height}, lip), 0.2f);
    EXPECT_LT(MirrorMismatch(over, ribbon, 0.15f, lip), 0.12f);
}

TEST(PagesLook, AToastShowsAsADarkPillNearTheBottomForItsTwoSeconds) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        std::string button, text, logLine;
    };
    const std::vector<Case> cases{
        {"android without a network",
         {"--platform", "android", "--network", "off"},
         "PlayButton",
         "Check Your Internet Connection",
         "android: Toast \"Check Your Internet Connection\".show()"},
        // The desktop has no share sheet: the text went to the clipboard (headless: kept and logged).
        {"desktop share",
         {},
         "ShareButton",
         spindle::MainMenuManager::kShareCopied,
         "clipboard: \"Check Out This Awsome Game Spindle Crash 3D..!! \\nhttps://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        testsupport::WriteText(dir.file("script.txt"),
                               "wait 5\nclick " + c.button + "\nwait 0.8\nscreenshot " + dir.file("up.png") +
                                   "\nwait 2\nscreenshot " + dir.file("gone.png") + "\nquit\n");
        std::vector<std::string> args{"--headless",
                                      "--data-dir",
                                      dir.file("data"),
                                      "--seed",
                                      "4",
                                      "--script",
                                      dir.file("script.txt"),
                                      "--log",
                                      dir.file("log.txt"),
                                      "--ads-config",
                                      testsupport::UnfilledAdsUrl()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        auto r = testsupport::RunUnderXvfb(xvfb, "1280x1024x24", SC_GAME_BINARY, args, dir.path().string());
        ASSERT_EQ(r.exitCode, 0) << r.err;

        Picture up(dir.file("up.png")), gone(dir.file("gone.png"));
        if (const char* keep = std::getenv("SC_KEEP_PICTURES"))
            std::filesystem::copy_file(dir.file("up.png"), std::string(keep) + "/toast-" + c.button + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        ASSERT_GT(up.w, 0);
        ASSERT_EQ(gone.w, up.w);
        engine::ToastView view;
        const Rect pill = view.PillRect(c.text);
        // Inside the round ends: dark grey, with the light letters on it; two seconds on, gone.
        const Rect body{pill.x + pill.height / 2, pill.y + 8, pill.width - pill.height, pill.height - 16};
        auto grey = [](const Color& k) {
            const auto s = ToHsv(k);
            return s.val < 0.4f && s.sat < 0.3f;
        };
        EXPECT_GT(up.ShareInCanvas(body, grey), 0.6f);
        EXPECT_GT(
            up.ShareInCanvas(body, [](const Color& k) { return k.r > 0.7f && k.g > 0.7f && k.b > 0.7f; }),
            0.03f);
        EXPECT_LT(gone.ShareInCanvas(body, grey), 0.5f * up.ShareInCanvas(body, grey));
        EXPECT_LT(pill.yMax(), engine::UiDrawList::kCanvasHeight * 0.3f);  // near the bottom
        const std::string log = testsupport::ReadText(dir.file("log.txt"));
        EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
        EXPECT_EQ(log.find(" W "), std::string::npos) << "a warning: " << log;
    }
}

}  // namespace
