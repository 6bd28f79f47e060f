/*
 * Runs the shop: buying and selecting coin skins, choosing earned ones, switching tabs and showing
 * the congratulation panel. Ownership and the chosen skin are kept in the stored preferences, so a
 * press writes those first and then repaints the widgets with DisplayChangeOption and
 * RefreshCells. A coin skin's button sprite doubles as its state, and a press does what the button
 * shows. Update looks after what changes by itself: the coin count, the dimmed prices, a requested
 * tab and the panel's delayed button.
 */
#include "screens/ShopPageManager.h"

#include <optional>

#include "feedback/SoundsSystemManager.h"
#include "gameplay/BallManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "progress/BallSkinSystemManager.h"
#include "progress/CoinCounter.h"
#include "progress/ManageStat.h"
#include "screens/MainMenuManager.h"
#include "screens/MainPageManager.h"
#include "screens/ShopItem.h"

namespace spindle {

namespace {

using engine::Prefs;

constexpr float kNoThanksDelay = 3;

std::string Owned(int i) {
    return "shop_item_unlocked_" + std::to_string(i);
}

void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Any stored value but 1 turns the sound on here, whereas the settings panel leaves the flag alone
// for values other than 0 and 1.
void SoundFromSettings() {
    SoundsSystemManager::isSoundOff = Prefs::GetInt("sfx_mute", 0) == 1;
}

}  // namespace

// The ownership key counts by its presence, whatever its value; without it the achievement's
// progress is returned, and 1 or more means earned. A coin purchase writes the same key for the
// same index, so buying coin skin 3 also makes achievement cell 3 available.
float ShopPageManager::Availability(int i) const {
    if (Prefs::HasKey(Owned(i))) return 1;
    return BallSkinSystemManager::Instance()->ItemProgressGiven(i);
}

// Besides counting, this stores a mark for each cell the first time it is found available. Later
// passes find the mark and write nothing.
int ShopPageManager::AvailabeItemChecking() {
    const engine::SceneObject* cells = skinContent.get();
    const int n = cells ? static_cast<int>(cells->childCount()) : 0;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (Availability(i) < 1) continue;
        ++count;
        const std::string seen = "an_item_unlocked_" + std::to_string(i);
        if (!Prefs::HasKey(seen)) {
            Prefs::SetInt(seen, 1);
            Prefs::Save();
        }
    }
    return count;
}

void ShopPageManager::OnEnable() {
    // The plain ball is always owned.
    Prefs::SetInt(Owned(0), 1);
    Prefs::Save();
    // Has to follow the write above, since the repaint reads ownership from storage and would
    // otherwise treat the plain ball as unowned on a first opening.
    DisplayChangeOption();
}

void ShopPageManager::onShowWnd() {
    SoundFromSettings();
    // The plain ball wears the level's colour, so its pictures show it in that colour too.
    const BallManager* ball = BallManager::Instance();
    if (const std::optional<engine::Color> colour = ball ? ball->ColorGet() : std::nullopt) {
        // Alpha is forced to 1, so the pictures are solid even if the ball's colour is not.
        const engine::Color solid{colour->r, colour->g, colour->b, 1};
        for (const auto& picture : plainBallPictures)
            if (engine::Image* image = picture.get()) image->color = solid;
    }
    Prefs::SetInt("shop_available_items", AvailabeItemChecking());
    Prefs::Save();
    RefreshCells();
    // The achievements' list opens at its first row.
    if (engine::ScrollRect* list = achievementsScroll.get()) list->SetNormalizedPosition({0, 1});
}

void ShopPageManager::onHideWnd() {
    SoundFromSettings();
    // The menu the shop was opened from is whole again: its shop button hid itself when pressed.
    if (const MainMenuManager* menu = MainMenuManager::Instance(); menu && menu->IsVisible())
        if (engine::SceneObject* button = menu->shopBtn.get()) button->SetActive(true);
}

void ShopPageManager::Update() {
    // The page's own coin pill follows the wallet.
    const CoinCounter* wallet = CoinCounter::Instance();
    if (engine::Text* coins = CoinTxt.get(); coins && wallet) coins->text = std::to_string(wallet->Coins());
    // A price the player cannot pay shows dimmed on its buy button.
    for (size_t i = 0; i < shopObjects.size() && wallet; ++i) {
        engine::Image* face = shopObjects[i].btnImg.get();
        if (!face) continue;
        // Only the buy face is dimmed. The same image later wears the select face, which is why
        // every other case sets it back to white. A price equal to the wallet stays bright, in
        // step with Available, which refuses only when the coins are fewer.
        const bool dim = face->sprite == buyBtnSprite && i < price.size() && wallet->Coins() < price[i];
        face->color = dim ? engine::Color(0.62f, 0.6f, 0.68f, 0.85f) : engine::Color::white();
    }
    // The flag is a single request and is cleared once served; left set, it would pull the player
    // back to the balls on every frame.
    if (MainPageManager* pages = MainPageManager::Instance(); pages && pages->isShopPage) {
        BallsMenu();
        pages->isShopPage = false;
    }
    // The panel's no-thanks shows once the panel has been up for 3 s, and stays.
    engine::SceneObject* panel = CongratsPage.get();
    if (!panel || !panel->activeSelf()) {
        // Cleared while the panel is down, so the count starts from zero at each opening.
        congratsShown = 0;
        return;
    }
    congratsShown += engine::Time::deltaTime();
    if (congratsShown >= kNoThanksDelay)
        if (engine::SceneObject* button = noThanksBtn.get(); button && !button->activeSelf())
            button->SetActive(true);
}

void ShopPageManager::Available(int ind) {
    if (ind < 0 || static_cast<size_t>(ind) >= shopObjects.size()) return;
    const engine::Image* button = shopObjects[static_cast<size_t>(ind)].btnImg.get();
    const auto face = button ? button->sprite : nullptr;
    if (face && face == buyBtnSprite) {
        CoinCounter* wallet = CoinCounter::Instance();
        const int cost = static_cast<size_t>(ind) < price.size() ? price[static_cast<size_t>(ind)] : 0;
        // Nothing has been changed up to here, so a purchase the player cannot pay for leaves no
        // trace. With 100 coins a price of 100 goes through and leaves 0.
        if (!wallet || wallet->Coins() < cost) return;
        wallet->RemoveCoins(cost);
        SoundsSystemManager::IsPlay("Purchase", 0);
        Prefs::SetInt(Owned(ind), 1);
        Prefs::Save();
        // Ownership has to be stored before this, because the count reads it through Availability.
        Prefs::SetInt("shop_available_items", AvailabeItemChecking());
        Prefs::Save();
        // Gives the bought skin the select face. Buying does not put the skin on the ball; that
        // takes another press, which lands in the branch below.
        DisplayChangeOption();
        RefreshCells();
        if (engine::SceneObject* congrats = CongratsPage.get()) congrats->SetActive(true);
        if (engine::Image* picture = congratesBall.get();
            picture && static_cast<size_t>(ind) < ballSprites.size())
            picture->sprite = ballSprites[static_cast<size_t>(ind)];
    } else if (face && face == selectBtnSprite) {
        // Written ahead of the repaint, which asks BallManager for the skin in use and then has
        // the ball change its cover.
        Prefs::SetInt("StoreLastIndexValue", ind);
        DisplayChangeOption();
        RefreshCells();
    } else {
        engine::Log::Info("More Coin Require");
    }
}

void ShopPageManager::OnClickItem(int i) {
    engine::Log::Info("ClickOnItem");
    // A cell whose achievement is still under way ignores the press.
    if (Availability(i) < 1) return;
    ManageStat::Instance()->SkinPlayPref(i);
    // The earned skin is what the ball wears from now on, as a bought one is once selected: the
    // ball's model follows the skin in use, so the chosen skin becomes it when the ball has its model.
    const BallManager* ball = BallManager::Instance();
    // The bound is inclusive: with 12 entries in `objectsBall`, index 12 is stored and 13 leaves
    // the skin in use as it was.
    if (ball && static_cast<size_t>(i) <= ball->objectsBall.size()) Prefs::SetInt("StoreLastIndexValue", i);
    DisplayChangeOption();
    RefreshCells();
}

void ShopPageManager::CongtratsNoThanks() {
    MainPageManager* pages = MainPageManager::Instance();
    // The callback gets its own copy of the reference and not `this`, and it looks the panel up
    // again when it runs, so a panel that has gone by then is simply skipped.
    engine::Ref<engine::SceneObject> panel = CongratsPage;
    StartCoroutine(InterstitialGate(pages ? pages->loadingPage : engine::Ref<engine::SceneObject>(), 1.5f,
                                    0.02f, nullptr, [panel] {
                                        if (engine::SceneObject* p = panel.get()) p->SetActive(false);
                                    }));
}

void ShopPageManager::CloseBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] { WindShow(false); });
}

// Both tabs share one highlighted sprite and one resting sprite. When no resting sprite is set,
// the title being left keeps its current look instead of receiving a null sprite.
void ShopPageManager::BallsMenu() {
    Show(BallScrollView.get(), true);
    if (engine::Image* title = ballTitle.get()) title->sprite = ballTitleOnSprite;
    Show(achievementsView.get(), false);
    if (engine::Image* title = achievementsTitle.get(); title && tabRestingSprite)
        title->sprite = tabRestingSprite;
}

void ShopPageManager::AchievementsMenu() {
    Show(achievementsView.get(), true);
    if (engine::Image* title = achievementsTitle.get()) title->sprite = ballTitleOnSprite;
    Show(BallScrollView.get(), false);
    if (engine::Image* title = ballTitle.get(); title && tabRestingSprite) title->sprite = tabRestingSprite;
}

// The two lists are bounded separately, so an index past the end of one can still act on the
// other.
void ShopPageManager::UpdateBtn(int i) {
    const auto at = static_cast<size_t>(i);
    if (i >= 0 && at < priceHide.size()) Show(priceHide[at].get(), false);
    if (i >= 0 && at < buyBall.size()) Show(buyBall[at].get(), true);
}

void ShopPageManager::AvailableItem(int index) {
    Prefs::SetInt("IndexPurchase" + std::to_string(index), 20);
}

// Repaints every coin skin from the stored state and then has the ball refresh its cover. Being in
// use outranks ownership: the skin worn shows its tick and no button, whatever is stored for it.
void ShopPageManager::DisplayChangeOption() {
    const int inUse = BallManager::SkinInUse();
    for (size_t a = 0; a < shopObjects.size(); ++a) {
        const ShopObject& o = shopObjects[a];
        engine::Image* button = o.btnImg.get();
        engine::SceneObject* buttonObject = button ? button->sceneObject() : nullptr;
        if (static_cast<int>(a) == inUse) {
            Show(buttonObject, false);
            Show(o.tickImg.get(), true);
            Show(o.coinImg.get(), false);
            Show(o.coinPrice.get(), false);
            Show(o.selectTxt.get(), false);
            continue;
        }
        const int owned = Prefs::GetInt(Owned(static_cast<int>(a)), 0);
        engine::Log::Info(std::to_string(a) + " = " + std::to_string(owned));
        if (owned == 1) {
            Show(buttonObject, true);
            if (button) button->sprite = selectBtnSprite;
            Show(o.coinImg.get(), false);
            Show(o.coinPrice.get(), false);
        } else if (owned == 0) {
            Show(buttonObject, true);
            if (button) button->sprite = buyBtnSprite;
        }
        Show(o.tickImg.get(), false);
        // Read back from the button after the branches above, so the caption matches what the
        // button really wears. That also covers a stored value other than 0 and 1, which leaves
        // the sprite as it was.
        Show(o.selectTxt.get(), button && button->sprite && button->sprite == selectBtnSprite);
    }
    if (BallManager* ball = BallManager::Instance()) ball->ChangeBallCover();
}

void ShopPageManager::RefreshCells() {
    const engine::SceneObject* cells = skinContent.get();
    if (!cells) return;
    const BallSkinSystemManager* achievements = BallSkinSystemManager::Instance();
    const int inUse = BallManager::SkinInUse();
    for (size_t i = 0; i < cells->childCount(); ++i) {
        ShopItem* cell = cells->GetChild(i)->GetComponent<ShopItem>();
        // A child without a ShopItem is passed over but still uses up its index, so slots keep
        // matching child positions.
        if (!cell) continue;
        const int slot = static_cast<int>(i);
        const float progress = Availability(slot);
        const std::string caption = achievements->GivenItemProgress(slot);
        // Available cells show the unlocked face. Of the others, slots 0 to 11 show a bar, so a
        // progress of 0.4 in slot 5 fills it to 0.4, while slots from 12 on show the locked face
        // and no bar.
        if (progress >= 1)
            cell->SelectedSet(true);
        else if (slot <= 11)
            cell->SetProgress(progress);
        else
            cell->SelectedSet(false);
        if (engine::Text* label = cell->caption.get()) label->text = caption;
        Show(cell->inUse.get(), slot == inUse);
    }
}

}  // namespace spindle
