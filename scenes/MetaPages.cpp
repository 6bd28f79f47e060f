/*
 * Builds four pop-ups as trees of scene objects: settings, the rating panel of the level-complete
 * page, the rating page and the message page. Each builder makes a full-screen node, puts the
 * manager component on it, then lays down the veil, the card and the controls in that order, since
 * later siblings draw over earlier ones. Clicks are bound to methods of that manager, which also
 * receives pointers to the parts it works with. All four are left inactive, so showing them is up
 * to whoever holds the returned pointer.
 */
#include "scenes/MetaPages.h"

#include <string>

#include "art/Art.h"
#include "art/ArtCache.h"
#include "art/MetaArt.h"
#include "scenes/PageKit.h"
#include "screens/MessagePage.h"
#include "screens/RatePage.h"
#include "screens/RatePageManager.h"
#include "screens/SettingPageManager.h"

namespace spindle {

using namespace pagekit;
// Pictures are painted when a page first shows them and kept in the build cache between runs.
using artcache::Art;

namespace {

// Serves both as the button's size and as the size the switch faces are painted at, so the picture
// fits its button without scaling; change it here and both follow.
const Vector2 kSwitch{190, 92};

// One switch row of the settings panel: its icon, its name, and the switch at the right.
Image* SwitchRow(SceneObject* panel, const std::string& button, const std::string& caption,
                 std::shared_ptr<engine::Sprite> icon, float y) {
    // The row takes the button's name plus "Row", so "SoundButton" itself names only the pressable
    // switch inside it.
    SceneObject* row = Node(button + "Row", panel, kCentre, {700, 130}, {0, y});
    AddImage(row, Art("Pill", art::Pill, 700, 130), Color(0.94f, 0.92f, 1, 1));
    Picture("Icon", row, std::move(icon), kCentre, {84, 84}, {-280, 0});
    // The name starts after the icon and ends well clear of the switch.
    Text* name = Label("Caption", row, caption, 46, FontStyle::Bold, kInk, kCentre, {330, 70}, {-55, 0});
    name->alignment = TextAnchor::MiddleLeft;
    // The button starts with no face; BuildSettingsPanel sets the sprite on the returned image. At
    // x 235 the switch spans 140 to 330 within a row reaching 350, and the caption box ends at
    // 110.
    Buttons b = MakeButton(button, row, kCentre, kSwitch, {235, 0}, nullptr);
    return b.object->GetComponent<Image>();
}

// The five stars of a rating prompt, each a button; `press` binds star i.
template <class Bind>
SceneObject* StarRow(SceneObject* parent, float y, float size, bool lit, Bind press) {
    SceneObject* row = FullNode("Stars", parent);
    for (int i = 0; i < 5; ++i) {
        // The middle star, i = 2, sits at x 0 and the others step by size + 20. With size 120 the
        // centres are -280, -140, 0, 140 and 280.
        Buttons star = MakeButton("RateStar" + std::to_string(i), row, kCentre, {size, size},
                                  {static_cast<float>(i - 2) * (size + 20), y}, StarPicture(size, lit));
        // Runs during the build, in order from 0 to 4, so the callers' lambdas can capture locals
        // by reference and append to lists whose index matches the star. The click handlers they
        // add run later and must capture i by value.
        press(star, i);
    }
    return row;
}

}  // namespace

// Returns the page object and not its manager; BuildPages stores that one object as both
// settingPage and uiSettingPage of the menu.
SceneObject* BuildSettingsPanel(SceneObject* canvas) {
    SceneObject* page = Page("Settings", canvas, false);
    auto* settings = page->AddComponent<SettingPageManager>();
    Dim(page, 0.5f);
    // Filled in by Card, which makes a close button only when given this pointer; the handler can
    // therefore be bound only after the Card call.
    Buttons close{};
    Card(page, {0, -30}, {820, 860}, "SETTINGS", pageart::Purple(), &close);
    close.button->onClick.Add(settings, &SettingPageManager::CloseSettingScreen);

    // Only two faces are painted, and both switches share them through the same pointers.
    settings->musicOnSprite = Art("Switch", metaart::Switch, kSwitch, true);
    settings->musicOffSprite = Art("Switch", metaart::Switch, kSwitch, false);
    // The two switches look alike; each is told from its own pair of faces.
    settings->vibrateOn = settings->musicOnSprite;
    settings->vibrateOff = settings->musicOffSprite;
    const Color iconInk{0.45f, 0.32f, 0.95f, 1};
    Image* sound =
        SwitchRow(page, "SoundButton", "SOUND", Art("Speaker", metaart::Speaker, 84.0f, iconInk), 120);
    // SwitchRow left the image empty, so this on face is what the switch shows until the manager
    // sets another.
    sound->sprite = settings->musicOnSprite;
    // The row hands back the image, so the button is fetched from the object they share.
    sound->sceneObject()->GetComponent<engine::Button>()->onClick.Add(settings,
                                                                      &SettingPageManager::MusicButtonClick);
    Image* vibration =
        SwitchRow(page, "VibrationButton", "VIBRATION", Art("Phone", metaart::Phone, 84.0f, iconInk), -30);
    vibration->sprite = settings->vibrateOn;
    vibration->sceneObject()->GetComponent<engine::Button>()->onClick.Add(
        settings, &SettingPageManager::VibrateButtonClick);
    settings->musicOnImg = sound;
    settings->vibrateOnImg = vibration;

    // The four links, two by two, each caption with room to spare on its button.
    const Vector2 link{360, 104};
    // One row of the table below. The handlers all have the same signature, which lets a single
    // loop bind them through a member pointer.
    struct Link {
        const char* name;
        Icon icon;
        const char* caption;
        void (SettingPageManager::*handler)(SceneObject*);
        Vector2 at;
        Tone tone;
    };
    // Two columns at x -192 and 192: a 360 wide button spans 12 to 372 from the middle, leaving 24
    // between the columns. Rows at -180 and -310 with a height of 104 leave 26 between them.
    for (const Link& l : {Link{"MoreGamesButton",
                               Icon::Grid,
                               "MORE",
                               &SettingPageManager::MoreGameButtonClick,
                               {-192, -180},
                               pageart::Blue()},
                          Link{"ContactButton",
                               Icon::Mail,
                               "CONTACT",
                               &SettingPageManager::ContactusButtonClick,
                               {192, -180},
                               pageart::Blue()},
                          Link{"RateButton",
                               Icon::Star,
                               "RATE US",
                               &SettingPageManager::RateUsButtonClick,
                               {-192, -310},
                               pageart::Orange()},
                          Link{"PrivacyButton",
                               Icon::Shield,
                               "PRIVACY",
                               &SettingPageManager::PrivacyPolicyButtonClick,
                               {192, -310},
                               pageart::Green()}}) {
        Buttons b = WideButton(l.name, page, l.at, link, l.tone, l.icon, l.caption);
        b.button->onClick.Add(settings, l.handler);
    }
    return page;
}

// Made with FullNode and not Page, so it is not listed with the page controller and has no
// transition of its own; it lives and hides with the level-complete page that is its parent.
SceneObject* BuildRatePanel(SceneObject* winPage) {
    SceneObject* rating = FullNode("RatePanel", winPage);
    auto* panel = rating->AddComponent<RatePageManager>();
    // Over the level-complete card, wider than it and down to its foot, with the ribbon of the other
    // prompts over its caption: only the card's crown of stars shows above it.
    Dim(rating, 0.55f);
    // Everything on the panel is placed relative to this, so changing it moves the card and its
    // contents together.
    const float y = -10;
    Card(rating, {0, y}, {860, 860}, "RATE US", pageart::Orange());
    Label("Question", rating, "Enjoying the game?", 60, FontStyle::Bold, kInk, kCentre, {780, 90},
          {0, y + 210});
    // Painted at the size StarRow uses below, 124, so either face fits a star without scaling.
    // Keep the three numbers equal.
    panel->fillStar = StarPicture(124, true);
    panel->blankStar = StarPicture(124, false);
    // Stars are numbered from 0 here, while the rating page below passes 1 to 5. The objects are
    // appended in the same order, so rateStarObj[i] is the star that reports i.
    StarRow(rating, y + 75, 124, true, [&](Buttons& star, int i) {
        star.button->onClick.Add(panel, [i](RatePageManager& p, SceneObject*) { p.StarButtonClick(i); });
        panel->rateStarObj.emplace_back(star.object);
    });
    Buttons rate = WideButton("RateNowButton", rating, {0, y - 110}, {600, 150}, pageart::Orange(),
                              Icon::Star, "RATE NOW");
    rate.button->onClick.Add(panel, &RatePageManager::RateusButtonClick);
    Text* decline = Label("NoThanksButton", rating, "No, thanks", 46, FontStyle::Bold, kMuted, kCentre,
                          {420, 90}, {0, y - 290});
    // The label is its own button with no face behind it, so the text has to take the presses.
    decline->raycastTarget = true;
    decline->sceneObject()->AddComponent<engine::Button>()->onClick.Add(
        panel, &RatePageManager::NOThanksButtonClick);
    panel->noThanksBtn = decline->sceneObject();
    // Needed here because FullNode, unlike Page, leaves its node active.
    rating->SetActive(false);
    return rating;
}

// Returns the page's component, which BuildPages keeps as ratePage; the scene object is reached
// through it.
RatePage* BuildRatePage(SceneObject* canvas) {
    SceneObject* page = Page("RatePage", canvas, false);
    auto* rate = page->AddComponent<RatePage>();
    Dim(page, 0.5f);
    Buttons close{};
    Card(page, {0, 0}, {820, 720}, "RATE US", pageart::Orange(), &close);
    close.button->onClick.Add(rate, &RatePage::CloseBtnClick);
    // Below the close button in the card's corner.
    Label("Question", page, "How do you like the game?", 48, FontStyle::Bold, kInk, kCentre, {760, 80},
          {0, 125});
    SceneObject* stars = StarRow(page, 0, 120, true, [&](Buttons& star, int i) {
        // Passes a rating from 1 to 5: the first star, i = 0, gives 1 and the last gives 5. The
        // object the click supplies goes along with it.
        star.button->onClick.Add(rate, [i](RatePage& p, SceneObject* o) { p.RateBtnClick(i + 1, o); });
        // Every star carries the lit picture, faded to 36% alpha, so a star can be brought to full
        // strength by its colour alone, without swapping sprites.
        star.object->GetComponent<Image>()->color = {1, 1, 1, 0.36f};
    });
    // The page gets the row, whose children are the five stars in order from left to right.
    rate->rateStar = stars;
    Buttons confirm =
        WideButton("RateNowButton", page, {0, -190}, {520, 150}, pageart::Green(), Icon::Next, "RATE", true);
    confirm.button->onClick.Add(rate, &RatePage::RateUsBtnClick);
    // RATE cannot be pressed when the page is built; rateBtn gives the page the button so that it
    // can be enabled later.
    confirm.button->interactable = false;
    rate->rateBtn = confirm.button;
    return rate;
}

// The empty title makes Card leave out the ribbon, and the text starts empty too, to be filled
// through msgTxt.
MessagePage* BuildMessagePage(SceneObject* canvas) {
    SceneObject* page = Page("Message", canvas, false);
    auto* message = page->AddComponent<MessagePage>();
    Dim(page, 0.5f);
    Card(page, {0, 0}, {800, 560}, "", pageart::Blue());
    Text* text = Label("MessageText", page, "", 52, FontStyle::Bold, kInk, kCentre, {740, 240}, {0, 80});
    // Label turns wrapping off, so it is turned on again for messages of unknown length, which
    // break within the 740 wide box.
    text->wrap = true;
    message->msgTxt = text;
    Buttons ok =
        WideButton("OkButton", page, {0, -150}, {420, 140}, pageart::Green(), Icon::Next, "OK", true);
    ok.button->onClick.Add(message, &MessagePage::OkBtnClick);
    return page->GetComponent<MessagePage>();
}

}  // namespace spindle
