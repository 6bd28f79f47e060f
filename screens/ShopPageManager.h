#pragma once
// The skin shop: coin skins with a buy button and price, a select button once owned, or a tick on
// the skin in use; achievement skins as cells that show how far the player is toward each one; and
// the congratulation panel after a purchase, whose no-thanks button appears after 3 s and closes it
// behind an interstitial. One mark per skin ("shop_item_unlocked_" + i) records what was bought.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/ShopObject.h"
#include "screens/WindManage.h"

namespace spindle {

class ShopPageManager : public engine::ComponentT<ShopPageManager, WindManage> {
public:
    engine::Ref<engine::SceneObject> skinContent;  // holds the achievement cells, one child each
    std::vector<int> price;                        // coin price of each coin skin
    std::vector<engine::Ref<engine::SceneObject>> buyBall, priceHide;  // switched by UpdateBtn
    engine::Ref<engine::SceneObject> BallScrollView;                   // the skins list
    engine::Ref<engine::SceneObject> CongratsPage;                     // the congratulation panel
    engine::Ref<engine::SceneObject> noThanksBtn;                      // its no-thanks button
    std::vector<std::shared_ptr<engine::Sprite>> ballSprites;          // each skin's picture
    engine::Ref<engine::Image> congratesBall;                          // the panel's picture
    std::shared_ptr<engine::Sprite> buyBtnSprite, selectBtnSprite;     // faces, and states, of a button
    engine::Ref<engine::Image> ballTitle;                              // the list's title
    std::shared_ptr<engine::Sprite> ballTitleOnSprite;                 // ... highlighted
    std::vector<ShopObject> shopObjects;                               // the coin skins' widgets
    float downScale = 0.93f;
    float downSpeed = 0.25f;
    float upSpeed = 0.25f;
    engine::Ref<engine::Text> CoinTxt;  // the page's coin balance, kept current while it is up
    // The plain ball's pictures: tinted, each time the page opens, in the colour the ball wears.
    std::vector<engine::Ref<engine::Image>> plainBallPictures;
    // The scene's second tab: the list of achievement skins (around skinContent), its tab's image,
    // and the face of a tab whose list is not shown.
    engine::Ref<engine::SceneObject> achievementsView;
    engine::Ref<engine::ScrollRect> achievementsScroll;  // its scrolling, back at the top at each opening
    engine::Ref<engine::Image> achievementsTitle;
    std::shared_ptr<engine::Sprite> tabRestingSprite;
    // Read by nothing; kept with the page's data.
    engine::Ref<engine::SceneObject> skinObj, layer, ballContent;
    engine::Ref<engine::Text> BallTxt;
    int hidePrice = 0, buyTag = 0;
    std::vector<int> UseClickValue;

    // A coin skin's button: buys with its face "buy", puts the skin in use with its face "select".
    void Available(int ind);
    // An achievement cell: an available skin becomes the chosen one and the ball wears it.
    void OnClickItem(int i);
    // The congratulation panel's no-thanks: overlay, interstitial, then the panel closes.
    void CongtratsNoThanks();
    void CloseBtnClick(engine::SceneObject* btnObj);
    // The coin skins' list, its tab lit; the achievements' list put away.
    void BallsMenu();
    // The achievement skins' list, its tab lit; the coin skins' list put away.
    void AchievementsMenu();
    void UpdateBtn(int i);
    void AvailableItem(int index);
    // Counts the available skins, marking "an_item_unlocked_" + i the first time skin i is.
    int AvailabeItemChecking();

    // Availability of skin i: 1 when bought, else its achievement's progress (1 or more: available).
    float Availability(int i) const;

    void OnEnable() override;
    void onShowWnd() override;
    void onHideWnd() override;
    void Update() override;

private:
    // The coin buttons' faces, ticks and prices from the stored marks; then the ball's model.
    void DisplayChangeOption();
    // The achievement cells' captions, progress and faces, each time the page opens.
    void RefreshCells();

    float congratsShown = 0;  // seconds the congratulation panel has been up this time
};

}  // namespace spindle
