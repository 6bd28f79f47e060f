/*
 * Fills the panel's stars, holds back its no-thanks button and sends the player to the store. Each
 * enabling resets the stars and starts the delay again. Star presses change only sprites, so the
 * number of filled stars is read back from the images, and the rate button works the same whatever
 * that number is.
 */
#include "screens/RatePageManager.h"

#include "platform/core/Application.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "screens/MainMenuManager.h"
#include "screens/WindManage.h"

namespace spindle {

namespace {

constexpr int kPrefilled = 3;
constexpr float kNoThanksDelay = 3;

}  // namespace

void RatePageManager::OnEnable() {
    // Star indices count from 0, so three prefilled stars means passing 2.
    StarButtonClick(kPrefilled - 1);
    // Hidden first, since the button may still be showing from an earlier opening.
    if (engine::SceneObject* button = noThanksBtn.get()) button->SetActive(false);
    StartCoroutine(NoThanksLater());
}

engine::Coroutine RatePageManager::NoThanksLater() {
    co_await engine::WaitForSeconds{kNoThanksDelay};
    if (engine::SceneObject* button = noThanksBtn.get()) button->SetActive(true);
}

void RatePageManager::StarButtonClick(int no) {
    for (size_t i = 0; i < rateStarObj.size(); ++i)
        if (engine::SceneObject* star = rateStarObj[i].get())
            if (auto* image = star->GetComponent<engine::Image>())
                image->sprite = static_cast<int>(i) <= no ? fillStar : blankStar;
}

int RatePageManager::FilledStars() const {
    int n = 0;
    for (const auto& o : rateStarObj) {
        const engine::SceneObject* star = o.get();
        const auto* image = star ? star->GetComponent<engine::Image>() : nullptr;
        // The null test matters: without it an image with no sprite would count as filled while
        // `fillStar` is unset.
        n += image && image->sprite && image->sprite == fillStar ? 1 : 0;
    }
    return n;
}

void RatePageManager::RateusButtonClick(engine::SceneObject* btnObj) {
    // The panel stays up behind the store (its no-thanks closes it); "RateFinal" keeps it from
    // coming back.
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this,
                [] { engine::Application::OpenURL(GetMyURL()); });
}

std::string RatePageManager::GetMyURL() {
    engine::Prefs::SetInt("RateFinal", 1);
    return MainMenuManager::GetMyURL();
}

void RatePageManager::NOThanksButtonClick() {
    sceneObject()->SetActive(false);
}

}  // namespace spindle
