// Where each page's buttons are: for every page (and the panels that open over pages), each active
// button lies on the screen above the advert banner's strip, is big enough for a finger, overlaps
// no other button, and a finger pressed at its centre, routed as any press, reaches that button and
// no other. A panel opened over a page takes the presses meant for the buttons under it; a button a
// scrolling list holds out of sight is scrolled to first. The achievement cells: pictures and
// captions that read on a phone, each caption clear of the pictures beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/render/UiDrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/BallSkinSystemManager.h"
#include "screens/ShopPageManager.h"
#include "tests/screens/PagesTestScene.h"

namespace {

using engine::Button;
using engine::Rect;
using engine::SceneObject;
using pagestest::PlayWorld;

struct PageState {
    const char* name;
    std::vector<const char*> pages;           // the page objects that are up (the display always is)
    const char* top;                          // the object whose buttons take presses
    std::function<void(PlayWorld&)> arrange;  // panels inside the pages
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool Within(const SceneObject* hit, const SceneObject* button) {
    return hit && (hit == button || hit->IsChildOf(button));
}

std::string PathOf(const SceneObject* o) {
    std::string path = o->name();
    for (const SceneObject* p = o->parent(); p && p->parent(); p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// The tallest advert banner's strip along the foot of the screen, which covers the pages.
constexpr float kBannerStrip = 150;

TEST(PageLayout,
     EveryButtonIsOnScreenAboveTheBannerFingerSizedApartFromTheOthersAndTakesThePressAtItsCentre) {
    PlayWorld w;
    const std::vector<std::string> all{"MainMenu", "GameOver", "GameWin",  "Settings",      "Shop",
                                       "RatePage", "Message",  "BackPage", "LoadingOverlay"};
    const std::vector<PageState> states{
        {"menu", {"MainMenu"}, "MainMenu", nullptr},
        {"settings over the menu", {"MainMenu", "Settings"}, "Settings", nullptr},
        {"game over",
         {"GameOver"},
         "GameOver",
         [](PlayWorld& w) {
             w.Find("GameOver/RestartPanel")->SetActive(true);
             w.Find("GameOver/ContinuePanel")->SetActive(false);
         }},
        {"continue offer",
         {"GameOver"},
         "GameOver",
         [](PlayWorld& w) {
             w.Find("GameOver/RestartPanel")->SetActive(false);
             w.Find("GameOver/ContinuePanel")->SetActive(true);
             w.Find("GameOver/ContinuePanel/NoThanksButton")->SetActive(true);
         }},
        {"level complete",
         {"GameWin"},
         "GameWin",
         [](PlayWorld& w) {
             w.Find("GameWin/SocialButton")->SetActive(true);
             w.Find("GameWin/RatePanel")->SetActive(false);
         }},
        {"rating panel over the level complete",
         {"GameWin"},
         "GameWin/RatePanel",
         [](PlayWorld& w) { w.Find("GameWin/RatePanel")->SetActive(true); }},
        // A purchase raises the congratulation panel over the shop: the shop's own states start
        // without it, on one of its two tabs.
        {"shop",
         {"Shop"},
         "Shop",
         [](PlayWorld& w) {
             w.Find("Shop/ShopCongrats")->SetActive(false);
             w.Find("Shop")->GetComponent<spindle::ShopPageManager>()->BallsMenu();
         }},
        {"shop achievements",
         {"Shop"},
         "Shop",
         [](PlayWorld& w) {
             w.Find("Shop/ShopCongrats")->SetActive(false);
             w.Find("Shop")->GetComponent<spindle::ShopPageManager>()->AchievementsMenu();
         }},
        {"congratulation panel over the shop",
         {"Shop"},
         "Shop/ShopCongrats",
         [](PlayWorld& w) {
             w.Find("Shop/ShopCongrats")->SetActive(true);
             w.Find("Shop/ShopCongrats/NoThanksButton")->SetActive(true);
         }},
        {"rate page", {"RatePage"}, "RatePage", nullptr},
        {"message", {"Message"}, "Message", nullptr},
        {"back key", {"BackPage"}, "BackPage", nullptr},
    };
    auto& ui = w.engine->System<engine::UiSystem>();
    std::map<Button*, int> clicks;  // presses that reached each button, counted by a handler of ours
    const Rect screen{0, 0, engine::UiDrawList::kCanvasWidth, engine::UiDrawList::kCanvasHeight};

    for (const PageState& state : states) {
        auto enter = [&] {
            for (const std::string& page : all) w.Find(page)->SetActive(false);
            for (const char* page : state.pages) w.Find(page)->SetActive(true);
            if (state.arrange) state.arrange(w);
            w.Frame();
        };
        enter();
        SceneObject* top = w.Find(state.top);
        std::vector<Button*> buttons;
        for (Button* b : top->GetComponentsInChildren<Button>())
            if (b->sceneObject()->activeInHierarchy()) buttons.push_back(b);
        ASSERT_FALSE(buttons.empty()) << state.name;

        for (size_t i = 0; i < buttons.size(); ++i) {
            SceneObject* o = buttons[i]->sceneObject();
            const std::string where = std::string(state.name) + ": " + PathOf(o);
            // A button a scrolling list holds out of sight is scrolled to first, as a player does.
            if (const auto reveal = ui.ScrollToShow(*o)) {
                ui.Queue(*reveal);
                w.Frame();
            }
            const Rect r = o->GetComponent<engine::RectTransform>()->canvasRect();
            EXPECT_GE(r.x, screen.x) << where;
            EXPECT_GE(r.y, screen.y + kBannerStrip) << where << " is under the banner";
            EXPECT_LE(r.xMax(), screen.xMax()) << where;
            EXPECT_LE(r.yMax(), screen.yMax()) << where;
            EXPECT_GE(std::min(r.width, r.height), 88.0f) << where;
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const Rect other =
                    buttons[j]->sceneObject()->GetComponent<engine::RectTransform>()->canvasRect();
                EXPECT_FALSE(Overlap(r, other)) << where << " and " << PathOf(buttons[j]->sceneObject());
            }

            // A finger at the centre: the press reaches this button, and only this one.
            const engine::Vector2 at = r.center();
            EXPECT_TRUE(Within(ui.Raycast(at), o)) << where;
            for (Button* b : buttons)
                if (clicks.try_emplace(b, 0).second)
                    b->onClick.Add([&clicks, b](SceneObject*) { ++clicks[b]; });
            for (auto& [b, n] : clicks) n = 0;
            ui.Queue(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, at));
            w.Frame();
            ui.Queue(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, at));
            w.Frame();
            for (size_t k = 0; k < buttons.size(); ++k)
                EXPECT_EQ(clicks[buttons[k]], k == i ? 1 : 0)
                    << where << " -> " << PathOf(buttons[k]->sceneObject());
            // Let the button's own action run out, then put the page back as it was.
            w.Run(0.6);
            enter();
        }
        // Under a panel, the page's own buttons take no presses.
        for (const char* page : state.pages)
            for (Button* b : w.Find(page)->GetComponentsInChildren<Button>()) {
                SceneObject* o = b->sceneObject();
                if (!o->activeInHierarchy() || o->IsChildOf(top) || o == top) continue;
                const engine::Vector2 at = o->GetComponent<engine::RectTransform>()->canvasRect().center();
                EXPECT_FALSE(Within(ui.Raycast(at), o))
                    << state.name << ": " << PathOf(o) << " is not covered";
            }
    }
}

}  // namespace

namespace {

// The rectangle the caption's letters cover (the label's own box is wider).
Rect InkOf(engine::Text* t) {
    const Rect box = t->sceneObject()->GetComponent<engine::RectTransform>()->canvasRect();
    const engine::TextLayoutResult& layout = t->Layout({box.width, box.height});
    float x0 = box.xMax(), x1 = box.x, y0 = box.yMax(), y1 = box.y;
    for (const engine::PlacedGlyph& g : layout.glyphs) {
        x0 = std::min(x0, box.x + g.quad.x);
        x1 = std::max(x1, box.x + g.quad.xMax());
        y0 = std::min(y0, box.y + g.quad.y);
        y1 = std::max(y1, box.y + g.quad.yMax());
    }
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Grown(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

TEST(PageLayout,
     CloseButtonsSitInTheirCardsCornersClearOfTheRibbonsAndTheMenusButtonsAndCaptionsKeepTheirDistance) {
    PlayWorld w;
    for (const char* page : {"Settings", "Shop", "RatePage"}) {
        w.Find(page)->SetActive(true);
        w.Frame();
        const Rect close =
            w.Find(std::string(page) + "/CloseButton")->GetComponent<engine::RectTransform>()->canvasRect();
        const Rect ribbon =
            w.Find(std::string(page) + "/Ribbon")->GetComponent<engine::RectTransform>()->canvasRect();
        EXPECT_FALSE(Overlap(Grown(close, 4), ribbon)) << page;
        // Inside the card's face (its picture has a 40-unit shadow all round), in its top-right corner.
        const Rect face = Grown(
            w.Find(std::string(page) + "/Card")->GetComponent<engine::RectTransform>()->canvasRect(), -40);
        EXPECT_TRUE(close.x >= face.x && close.xMax() <= face.xMax() && close.y >= face.y &&
                    close.yMax() <= face.yMax())
            << page;
        EXPECT_GT(close.center().x, face.center().x + face.width / 4) << page;
        EXPECT_GT(close.center().y, face.center().y + face.height / 4) << page;
        w.Find(page)->SetActive(false);
    }

    // The menu: a finger's width between buttons, and every caption's letters clear of the other
    // captions and of every button.
    w.Find("MainMenu")->SetActive(true);
    w.Frame();
    SceneObject* menu = w.Find("MainMenu");
    std::vector<SceneObject*> buttons;
    for (Button* b : menu->GetComponentsInChildren<Button>())
        if (b->sceneObject()->activeInHierarchy()) buttons.push_back(b->sceneObject());
    std::vector<engine::Text*> captions;
    for (engine::Text* t : menu->GetComponentsInChildren<engine::Text>()) {
        const std::string& name = t->sceneObject()->name();
        if (name.size() > 7 && name.compare(name.size() - 7, 7, "Caption") == 0) captions.push_back(t);
    }
    ASSERT_GE(captions.size(), 7u);
    auto rect = [](SceneObject* o) { return o->GetComponent<engine::RectTransform>()->canvasRect(); };
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(Overlap(Grown(rect(buttons[i]), 24), rect(buttons[j])))
                << PathOf(buttons[i]) << " crowds " << PathOf(buttons[j]);
    for (size_t i = 0; i < captions.size(); ++i) {
        const Rect ink = InkOf(captions[i]);
        EXPECT_GT(ink.width, 0) << PathOf(captions[i]->sceneObject());
        for (size_t j = i + 1; j < captions.size(); ++j)
            EXPECT_FALSE(Overlap(Grown(ink, 16), InkOf(captions[j])))
                << PathOf(captions[i]->sceneObject()) << " crowds " << PathOf(captions[j]->sceneObject());
        for (SceneObject* b : buttons)
            EXPECT_FALSE(Overlap(ink, rect(b))) << PathOf(captions[i]->sceneObject()) << " on " << PathOf(b);
    }
}

}  // namespace

namespace {

// The WCAG contrast ratio of two colours (1 to 21; 7 or more reads as strong contrast).
float Contrast(const engine::Color& a, const engine::Color& b) {
    auto luminance = [](const engine::Color& c) {
        auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(PageLayout, AchievementCellsShowLargePicturesAndReadableCaptionsClearOfThemEachScrolledIntoReach) {
    PlayWorld w;
    auto* shop = w.Find("Shop")->GetComponent<spindle::ShopPageManager>();
    shop->WindShow(true);
    shop->AchievementsMenu();
    w.Frame();
    auto& ui = w.engine->System<engine::UiSystem>();
    auto rect = [](SceneObject* o) { return o->GetComponent<engine::RectTransform>()->canvasRect(); };
    const Rect view = rect(w.Find("Shop/Achievements"));
    auto inView = [&](const Rect& r) {
        return r.x >= view.x && r.xMax() <= view.xMax() && r.y >= view.y && r.yMax() <= view.yMax();
    };
    // The list opens at its first row; the last rows wait below.
    EXPECT_TRUE(inView(rect(w.Find("Shop/Achievements/SkinContent/SkinCell0"))));
    EXPECT_FALSE(inView(rect(w.Find("Shop/Achievements/SkinContent/SkinCell14"))));
    EXPECT_GE(view.y, kBannerStrip);

    const spindle::BallSkinSystemManager* achievements = spindle::BallSkinSystemManager::Instance();
    for (int i = 0; i < 15; ++i) {
        const std::string path = "Shop/Achievements/SkinContent/SkinCell" + std::to_string(i);
        SCOPED_TRACE(path);
        SceneObject* cell = w.Find(path);
        ASSERT_TRUE(cell);
        // Reached as a player reaches it: scrolled into view, then pressed at its centre.
        if (const auto reveal = ui.ScrollToShow(*cell)) {
            ui.Queue(*reveal);
            w.Frame();
        }
        const Rect box = rect(cell);
        EXPECT_TRUE(inView(box));
        EXPECT_TRUE(Within(ui.Raycast(box.center()), cell));

        // At least 96 pixels of a 540-pixel-wide screen for the picture, 16 for the letters, dark
        // on the white cell, with the caption the achievement gives.
        const Rect ball = rect(cell->Find("Ball"));
        EXPECT_GE(std::min(ball.width, ball.height), 192.0f);
        auto* caption = cell->Find("Caption")->GetComponent<engine::Text>();
        EXPECT_GE(caption->fontSize, 32);
        EXPECT_GE(Contrast(caption->color, engine::Color::white()), 7.0f);
        EXPECT_EQ(caption->text, achievements->GivenItemProgress(i));
        if (caption->text.empty()) continue;
        // Its letters inside the cell and clear of every picture in it.
        const Rect ink = InkOf(caption);
        EXPECT_TRUE(ink.x >= box.x && ink.xMax() <= box.xMax() && ink.y >= box.y && ink.yMax() <= box.yMax())
            << caption->text;
        for (const char* part : {"Ball", "UnAvailable", "Available", "Progress", "InUse"})
            EXPECT_FALSE(Overlap(ink, rect(cell->Find(part)))) << caption->text << " over " << part;
    }
}

}  // namespace
