/*
 * Adds five named sections on the game's menus and progress to the state dump. Each section
 * function fills the JSON object it is handed from live components, stored preferences or engine
 * settings. Where a section's source object is absent, the function returns early and adds no
 * keys.
 */
#include "screens/MetaDump.h"

#include <nlohmann/json.hpp>
#include <string>

#include "feedback/SoundsSystemManager.h"
#include "gameplay/BallManager.h"
#include "platform/app/StateDump.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "progress/BallSkinSystemManager.h"
#include "screens/MainPageManager.h"
#include "screens/RatePage.h"
#include "screens/RatePageManager.h"
#include "screens/SettingPageManager.h"
#include "screens/ShopPageManager.h"

namespace spindle {

namespace {

using engine::Prefs;

void ShopDump(nlohmann::ordered_json& v) {
    const MainPageManager* pages = MainPageManager::Instance();
    const ShopPageManager* shop = pages ? pages->shopPage.get() : nullptr;
    if (!shop) return;
    // ordered_json keeps its members in a vector, so adding another key to v may invalidate this
    // reference. The array is therefore filled completely before "tab" and the later keys go in;
    // "cells" is added last for the same reason.
    auto& skins = v["coinSkins"] = nlohmann::ordered_json::array();
    for (size_t i = 0; i < shop->shopObjects.size(); ++i) {
        const ShopObject& o = shop->shopObjects[i];
        const engine::Image* button = o.btnImg.get();
        const engine::SceneObject* tick = o.tickImg.get();
        // Reports what the button displays, independently of the stored ownership below. An active
        // tick wins over the sprite, and a null sprite is ruled out first, or it would match a
        // shop sprite that is unset.
        std::string face = "other";
        if (tick && tick->activeSelf())
            face = "tick";
        else if (button && button->sprite && button->sprite == shop->buyBtnSprite)
            face = "buy";
        else if (button && button->sprite && button->sprite == shop->selectBtnSprite)
            face = "select";
        // The price list may be shorter than the item list: with three prices, the item at index 3
        // reports 0.
        skins.push_back({{"price", i < shop->price.size() ? shop->price[i] : 0},
                         {"owned", Prefs::GetInt("shop_item_unlocked_" + std::to_string(i), 0) == 1},
                         {"face", face}});
    }
    const engine::SceneObject* earned = shop->achievementsView.get();
    v["tab"] = earned && earned->activeSelf() ? "achievements" : "balls";
    v["inUse"] = BallManager::SkinInUse();
    v["chosen"] = Prefs::GetInt("skin", 0);
    auto& cells = v["cells"] = nlohmann::ordered_json::array();
    const engine::SceneObject* content = shop->skinContent.get();
    // Without a content object the loop doesn't run and "cells" stays an empty array.
    for (size_t i = 0; content && i < content->childCount(); ++i)
        cells.push_back(shop->Availability(static_cast<int>(i)));
}

void SettingsDump(nlohmann::ordered_json& v) {
    const auto panels = engine::Engine::Current().FindComponents<SettingPageManager>(true);
    if (panels.empty()) return;
    // Only the first panel found is reported.
    v["sound"] = panels.front()->SoundFace();
    v["vibration"] = panels.front()->VibrationFace();
    v["soundOff"] = SoundsSystemManager::isSoundOff;
}

void RatingDump(nlohmann::ordered_json& v) {
    const auto panels = engine::Engine::Current().FindComponents<RatePageManager>(true);
    const MainPageManager* pages = MainPageManager::Instance();
    const RatePage* page = pages ? pages->ratePage.get() : nullptr;
    // One source is enough: the panel and the page each add their own key, so either key can
    // appear alone.
    if (panels.empty() && !page) return;
    if (!panels.empty()) v["panelStars"] = panels.front()->FilledStars();
    if (page) v["pageStars"] = page->Stars();
}

void QualityDump(nlohmann::ordered_json& v) {
    v["level"] = engine::QualitySettings::GetQualityLevel();
    v["names"] = engine::QualitySettings::names();
}

void AchievementsDump(nlohmann::ordered_json& v) {
    const BallSkinSystemManager* tracker = BallSkinSystemManager::Existing();
    // The stored counters are left out too when no tracker exists.
    if (!tracker) return;
    v["score"] = tracker->score;
    v["sus_first"] = Prefs::GetInt("sus_first", 0);
    for (const char* key : {"sus_play_total", "sus_complete", "sus_gameover", "sus_lvl_score_best"})
        v[key] = BallSkinSystemManager::Counter(key);
}

}  // namespace

// The registered functions hold no object pointers; they look their components up on each run, so
// pages may come and go after registration.
void RegisterMetaDump(engine::StateDump& dump) {
    dump.Register("shop", ShopDump);
    dump.Register("settings", SettingsDump);
    dump.Register("rating", RatingDump);
    dump.Register("quality", QualityDump);
    dump.Register("achievements", AchievementsDump);
}

}  // namespace spindle
