/*
 * Decides whether the rating prompt may appear, records that it has, and carries the player's
 * choice from the stars to the confirm button. The record is made by the show hook, so asking
 * CanVisible changes nothing. The choice is kept in `star`, which is 0 until a star is pressed.
 */
#include "screens/RatePage.h"

#include "gameplay/GameManager.h"
#include "platform/core/Application.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "progress/ManageStat.h"
#include "screens/MainMenuManager.h"

namespace spindle {

bool RatePage::CanVisible(bool force) const {
    // Tested before `force`, so even a forced request is refused once the page has been shown.
    if (engine::Prefs::HasKey("rateus_is_showed")) return false;
    if (force) return true;
    // The level on screen: on the win card, the level just won, not the next one stored already.
    return GameManager::LevelInPlay() >= ManageStat::Instance()->GetRemoteInt("inapp_rate_level_android", 99);
}

void RatePage::onShowWnd() {
    engine::Prefs::SetInt("rateus_is_showed", 1);
    engine::Prefs::Save();
}

void RatePage::RateBtnClick(int num, engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this, num] {
        star = num;
        StarAvailable(num);
        if (engine::Button* button = rateBtn.get()) button->interactable = true;
    });
}

void RatePage::StarAvailable(int num) {
    const engine::SceneObject* stars = rateStar.get();
    if (!stars) return;
    // With `num` 3, children 0 to 2 become opaque and the rest drop to 0.36 alpha.
    for (size_t i = 0; i < stars->childCount(); ++i)
        if (auto* image = stars->GetChild(i)->GetComponent<engine::Image>())
            image->color = {1, 1, 1, static_cast<int>(i) < num ? 1.0f : 0.36f};
}

void RatePage::RateUsBtnClick() {
    WindShow(false);
    if (star == 5) engine::Application::OpenURL(MainMenuManager::GetMyURL());
}

void RatePage::CloseBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] { WindShow(false); });
}

void RatePage::RatePageClose() {
    WindShow(false);
}

}  // namespace spindle
