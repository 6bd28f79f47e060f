#include "screens/GameWinPage.h"

#include "gameplay/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/OutsideValue.h"
#include "platform/store/PreferenceStore.h"
#include "progress/ManageStat.h"

namespace spindle {

void GameWinPage::OnEnable() {
    // Every fifth completion shows the rating panel, until the player has gone to the store from it.
    if (engine::Prefs::GetInt("RateFinal", 0) != 0) return;
    // The counter only counts 0 to 4 before the panel: any other stored value is damage, read as 0.
    const int before = engine::OutsideValue::InRangeOr(
        "preference store", "RateCounterNumber", engine::Prefs::GetInt("RateCounterNumber", 0), 0, 4, 0);
    const int n = before + 1;
    engine::Prefs::SetInt("RateCounterNumber", n);
    if (n == 5) {
        if (engine::SceneObject* panel = rateUsPage.get()) panel->SetActive(true);
        engine::Prefs::SetInt("RateCounterNumber", 0);
    }
}

void GameWinPage::WiningPageVisible(int lvl) {
    WindShow(true);
    if (engine::Text* caption = compTxt.get())
        caption->text = "Level " + std::to_string(lvl) + "\nCOMPLETED!";
    // The level just won, not the stored one: the win has stored the next level by now.
    if (engine::SceneObject* button = instaBtn.get())
        button->SetActive(lvl > 4 && !engine::Prefs::HasKey("instagram_pressed"));
}

void GameWinPage::Update() {
    const GameManager* round = GameManager::Instance();
    const engine::Text* stars = round ? round->starTxt.get() : nullptr;
    if (engine::Text* gain = coinTxt.get(); gain && stars) gain->text = "+" + stars->text;
}

void GameWinPage::InstagramBtnClick() {
    engine::Application::OpenURL(ManageStat::Instance()->GetRemoteStr("url_instargam", instagramDefaultUrl));
    engine::Prefs::SetInt("instagram_pressed", 1);
    engine::Prefs::Save();
    if (engine::SceneObject* button = instaBtn.get()) button->SetActive(false);
}

}  // namespace spindle
