/*
 * Builds the simulated adverts' interface out of canvas objects and keeps it in step with an
 * AdScreen. Create makes a root object that outlives scene loads, hands the view its screen and
 * runs Build, which lays out a banner strip and a full-screen page, both hidden. From then on
 * Update copies the screen's state into those objects: visibility, texts, colours and the progress
 * bar. Presses go the other way, through RequestClose and Click.
 */
#include "platform/services/AdScreenView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/device/Device.h"
#include "platform/services/AdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PlayAreaCover.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// A few made-up products, so adverts in a row do not all look the same.
struct Creative {
    const char* headline;
    Color colour;
};
constexpr Creative kCreatives[] = {
    {"Tower Blast 2\nSmash your way down!", {0.95f, 0.42f, 0.20f, 1}},
    {"Bubble Garden\nPop 3 in a row", {0.30f, 0.62f, 0.95f, 1}},
    {"Merge Kingdom\nBuild. Merge. Rule.", {0.45f, 0.78f, 0.36f, 1}},
    {"Word Sprint\nTrain your brain daily", {0.72f, 0.40f, 0.90f, 1}},
};

RectTransform* RectOf(SceneObject* o) {
    if (auto* r = o->GetComponent<RectTransform>()) return r;
    return o->AddComponent<RectTransform>();
}

Image* Panel(SceneObject* parent, const char* name, Color colour) {
    SceneObject* o = SceneObject::Create(name, parent);
    RectOf(o);
    auto* img = o->AddComponent<Image>();
    img->color = colour;
    return img;
}

// The text fills its parent at first; callers wanting insets or a fixed box set the rectangle
// again afterwards, as the headline does.
Text* Label(SceneObject* parent, const char* name, int size, FontStyle style, Color colour,
            TextAnchor align) {
    SceneObject* o = SceneObject::Create(name, parent);
    RectOf(o)->Stretch();
    auto* t = o->AddComponent<Text>();
    t->fontSize = size;
    t->fontStyle = style;
    t->color = colour;
    t->alignment = align;
    return t;
}

// Listing every kind and leaving out a default lets the compiler warn when a new kind is added.
// Banner breaks out to the last return, which also answers for a value outside the enum.
const char* KindCaption(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded video";
        case AdKind::RewardedInterstitial:
            return "Rewarded interstitial";
        case AdKind::AppOpen:
            return "App open";
        case AdKind::Banner:
            break;
    }
    return "Banner";
}

}  // namespace

AdScreenView* AdScreenView::Create(AdScreen& screen) {
    SceneObject* root = SceneObject::Create("AdScreen");
    DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    RectOf(root);
    auto* view = root->AddComponent<AdScreenView>();
    // Only the address is kept, so the screen must outlive the view's updates and button presses.
    view->screen_ = &screen;
    view->Build();
    return view;
}

void AdScreenView::Build() {
    SceneObject* root = sceneObject();
    const Color ink{0.12f, 0.12f, 0.16f, 1}, white{1, 1, 1, 1}, grey{0.55f, 0.56f, 0.60f, 1};

    // ---- the banner strip at the foot of the screen (its height follows the banner's)
    Image* strip = Panel(root, "BannerAd", {0.97f, 0.97f, 0.98f, 1});
    RectTransform* sr = RectOf(strip->sceneObject());
    sr->SetAnchors({0, 0}, {1, 0});
    sr->pivot = {0.5f, 0};
    // With the anchors at both side edges, a width of 0 means exactly as wide as the parent. 131
    // is a starting height that ShowBanner overwrites.
    sr->sizeDelta = {0, 131};
    bannerStrip_ = strip;
    Image* badge = Panel(strip->sceneObject(), "Badge", {0.98f, 0.75f, 0.18f, 1});
    RectOf(badge->sceneObject())->Place({0, 0.5f}, {84, 52}, {62, 0});
    Label(badge->sceneObject(), "Text", 30, FontStyle::Bold, ink, TextAnchor::MiddleCenter)->text = "Ad";
    bannerText_ = Label(strip->sceneObject(), "Text", 36, FontStyle::Bold, ink, TextAnchor::MiddleCenter);
    banner_ = strip->sceneObject();
    banner_->SetActive(false);

    // ---- the full-screen advert
    Image* back = Panel(root, "FullScreenAd", {0.06f, 0.06f, 0.09f, 1});
    RectOf(back->sceneObject())->Stretch();
    backdrop_ = back;
    SceneObject* page = back->sceneObject();

    Image* top = Panel(page, "TopBar", {0.14f, 0.14f, 0.19f, 1});
    RectTransform* tr = RectOf(top->sceneObject());
    tr->SetAnchors({0, 1}, {1, 1});
    tr->pivot = {0.5f, 1};
    tr->sizeDelta = {0, 180};
    network_ = Label(top->sceneObject(), "Network", 46, FontStyle::Bold, white, TextAnchor::MiddleLeft);
    RectOf(network_->sceneObject())->Stretch(60, 0, 260, 0);
    kind_ = Label(top->sceneObject(), "Kind", 34, FontStyle::Normal, grey, TextAnchor::LowerLeft);
    RectOf(kind_->sceneObject())->Stretch(60, 14, 260, 0);

    // The close control, top right, as every full-screen advert has one.
    Image* close = Panel(top->sceneObject(), "AdCloseButton", {0.32f, 0.32f, 0.38f, 1});
    RectOf(close->sceneObject())->Place({1, 0.5f}, {130, 130}, {-90, 0});
    auto* closeButton = close->sceneObject()->AddComponent<Button>();
    // The press only asks: the page stays up until the network calls HideFullScreen and a later
    // Update finds no advert.
    closeButton->onClick.Add([this](SceneObject*) {
        if (screen_) screen_->RequestClose();
    });
    Label(close->sceneObject(), "X", 64, FontStyle::Bold, white, TextAnchor::MiddleCenter)->text = "X";

    // The creative: tapping it is a click on the advert.
    Image* card = Panel(page, "Creative", {0.95f, 0.42f, 0.20f, 1});
    RectOf(card->sceneObject())->Place({0.5f, 0.55f}, {900, 1100});
    creative_ = card;
    card->sceneObject()->AddComponent<Button>()->onClick.Add([this](SceneObject*) {
        if (screen_) screen_->Click();
    });
    Image* badgeBig = Panel(card->sceneObject(), "Badge", {0.98f, 0.75f, 0.18f, 1});
    RectOf(badgeBig->sceneObject())->Place({0, 1}, {110, 64}, {85, -62});
    Label(badgeBig->sceneObject(), "Text", 38, FontStyle::Bold, ink, TextAnchor::MiddleCenter)->text = "Ad";
    headline_ = Label(card->sceneObject(), "Headline", 78, FontStyle::Bold, white, TextAnchor::MiddleCenter);
    RectOf(headline_->sceneObject())->Stretch(50, 260, 50, 140);
    Image* install = Panel(card->sceneObject(), "Install", white);
    RectOf(install->sceneObject())->Place({0.5f, 0}, {560, 150}, {0, 150});
    Label(install->sceneObject(), "Text", 58, FontStyle::Bold, ink, TextAnchor::MiddleCenter)->text =
        "INSTALL";

    // Time left and the reward's state, under the creative.
    countdown_ = Label(page, "Countdown", 50, FontStyle::Bold, white, TextAnchor::MiddleCenter);
    RectOf(countdown_->sceneObject())->Place({0.5f, 0}, {1000, 90}, {0, 330});
    reward_ = Label(page, "Reward", 44, FontStyle::Normal, {1, 0.85f, 0.3f, 1}, TextAnchor::MiddleCenter);
    RectOf(reward_->sceneObject())->Place({0.5f, 0}, {1000, 80}, {0, 230});
    Image* track = Panel(page, "Progress", {0.25f, 0.25f, 0.30f, 1});
    RectOf(track->sceneObject())->Place({0.5f, 0}, {900, 16}, {0, 150});
    Image* fill = Panel(track->sceneObject(), "Fill", {0.98f, 0.75f, 0.18f, 1});
    RectOf(fill->sceneObject())->Stretch();
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    progress_ = fill;
    // A finger that goes down on the advert never reaches the round under it.
    page->AddComponent<PlayAreaCover>();
    full_ = page;
    // Hiding the page leaves the view running, because the view sits on the root above it.
    full_->SetActive(false);
}

void AdScreenView::Update() {
    if (!screen_) return;
    ShowFullScreen();
    ShowBanner();
}

void AdScreenView::ShowFullScreen() {
    const auto& full = screen_->fullScreen();
    SceneObject* page = full_.get();
    if (!page) return;
    // Toggles only on a change, and before the return below, so that the page is hidden once its
    // advert is gone.
    if (page->activeSelf() != full.has_value()) page->SetActive(full.has_value());
    if (!full) return;
    // What is fixed for an advert's whole life is written once, when its id first appears; the
    // rest is refreshed on each call.
    if (full->id != shownId_) {
        shownId_ = full->id;
        // Consecutive ids take neighbouring entries: 5 % 4 is 1, Bubble Garden, and 8 % 4 wraps to
        // 0, Tower Blast 2.
        const Creative& c = kCreatives[full->id % std::size(kCreatives)];
        if (Image* card = creative_.get()) card->color = c.colour;
        if (Text* t = headline_.get()) t->text = c.headline;
        if (Text* t = network_.get()) t->text = full->network;
        if (Text* t = kind_.get()) t->text = std::string(KindCaption(full->kind)) + " - test ad";
    }
    const double now = Device::Current().RealElapsed();
    const double left = screen_->SecondsLeft(now);
    // The tiny minimum avoids a division by zero when closesAt equals shownAt.
    const double length = std::max(1e-6, full->closesAt - full->shownAt);
    // Rounding up keeps the last partial second at 1, so "Closing..." appears only once no time is
    // left.
    const int seconds = static_cast<int>(std::ceil(left));
    if (Text* t = countdown_.get())
        t->text = seconds > 0 ? "Closes in " + std::to_string(seconds) + " s" : "Closing...";
    // For an advert shown at 10 and closing at 13, the time 12.1 leaves 0.9 s: the caption says 1
    // s and the bar stands at 1 - 0.9 / 3 = 0.7.
    if (Image* bar = progress_.get()) bar->SetFillAmount(static_cast<float>(1 - left / length));
    if (Text* t = reward_.get()) {
        // Empties the line, which may still hold the text of an earlier rewarded advert.
        if (!full->rewarded)
            t->text = "";
        else if (full->rewardEarned)
            t->text = "Reward earned - close when you like";
        else
            t->text = "Watch to the end to earn your reward";
    }
}

void AdScreenView::ShowBanner() {
    SceneObject* strip = banner_.get();
    if (!strip) return;
    // The loop has no break, so the last bottom banner wins; as AdScreen appends, that is the one
    // shown most recently. Banners not at the bottom get no strip.
    const AdScreen::Banner* shown = nullptr;
    for (const auto& b : screen_->banners())
        if (b.atBottom) shown = &b;
    if (strip->activeSelf() != (shown != nullptr)) strip->SetActive(shown != nullptr);
    if (!shown || shown->id == bannerId_) return;
    // A new banner: the strip takes its height (measured in screen pixels; the canvas is laid out
    // in 1080x1920 units) and its network's name.
    bannerId_ = shown->id;
    // A 150 pixel banner on a screen 2400 pixels high becomes 150 * 1920 / 2400 = 120 units. The
    // minimum of 1 guards against a height of 0.
    const float toCanvas = 1920.f / static_cast<float>(std::max(1, Screen::height()));
    if (auto* r = strip->GetComponent<RectTransform>()) r->sizeDelta = {0, shown->heightPixels * toCanvas};
    if (Text* t = bannerText_.get()) t->text = shown->network + "  |  Tower Blast 2 - play free now";
}

}  // namespace engine
