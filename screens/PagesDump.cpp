/*
 * Hands the state dump three callbacks that look up the page controller afresh on each call, so no
 * page pointer is kept between dumps. They only read. Label texts reach the output through one
 * helper that tolerates null, so a widget that is not wired leaves its key out instead of breaking
 * the dump.
 */
#include "screens/PagesDump.h"

#include <nlohmann/json.hpp>

#include "gameplay/GameManager.h"
#include "platform/app/StateDump.h"
#include "screens/GameOverPage.h"
#include "screens/GameUiManager.h"
#include "screens/GameWinPage.h"
#include "screens/HoldHintManager.h"
#include "screens/MainPageManager.h"
#include "screens/MessagePage.h"

namespace spindle {

namespace {

// Writes the text under `key`, or nothing at all for a null label. A reader can thus tell a
// missing label (no key) from an empty one (an empty string).
template <class Label>
void Put(nlohmann::ordered_json& v, const char* key, const Label& label) {
    if (const engine::Text* text = label.get()) v[key] = text->text;
}

}  // namespace

void RegisterPagesDump(engine::StateDump& dump) {
    dump.Register("pages", [](nlohmann::ordered_json& v) {
        const MainPageManager* pages = MainPageManager::Instance();
        if (!pages) return;
        v = nlohmann::ordered_json::object();
        // Two panels live inside the page they belong to.
        auto path = [](const std::string& name) -> std::string {
            // Only the lookup uses the longer path; the key stays the bare name. "RatePanel" is
            // searched for as "GameWin/RatePanel" and reported as "RatePanel".
            if (name == "ShopCongrats") return "Shop/ShopCongrats";
            if (name == "RatePanel") return "GameWin/RatePanel";
            if (name == "HoldHint") return "GameUi/HoldHint";
            return name;
        };
        // The flag is the object's own, so a panel can read true while the page above it is off. A
        // page that is not found gets no key.
        for (const char* name : kPageNames)
            if (const engine::SceneObject* page = pages->sceneObject()->Find(path(name)))
                v[name] = page->activeSelf();
    });
    dump.Register("console", [](nlohmann::ordered_json& v) {
        const MainPageManager* pages = MainPageManager::Instance();
        const engine::Text* console = pages ? pages->debugTxt.get() : nullptr;
        // Unlike the page flags, this test takes the parents into account: a console under an
        // inactive parent writes nothing.
        if (console && console->sceneObject()->activeInHierarchy()) v = console->text;
    });
    dump.Register("labels", [](nlohmann::ordered_json& v) {
        const MainPageManager* pages = MainPageManager::Instance();
        if (!pages) return;
        v = nlohmann::ordered_json::object();
        if (const GameUiManager* ui = pages->uiPage.get()) {
            Put(v, "level", ui->txtNo1);
            Put(v, "next", ui->txtNo2);
            Put(v, "score", ui->score);
            if (const engine::Image* bar = ui->lvlProgressBar.get()) v["progress"] = bar->fillAmount();
            if (const auto* lesson = ui->GetComponent<HoldHintManager>()) Put(v, "hint", lesson->caption);
        }
        if (const GameManager* round = pages->gamePage.get()) Put(v, "stars", round->starTxt);
        Put(v, "coins", pages->coin);
        if (const GameOverPage* over = pages->gameOverPage.get()) {
            Put(v, "total", over->totalScore);
            Put(v, "best", over->lvlScore);
        }
        if (const GameWinPage* win = pages->gameWinPage.get()) {
            Put(v, "caption", win->compTxt);
            Put(v, "gain", win->coinTxt);
        }
        if (const MessagePage* message = pages->msgPage.get()) Put(v, "message", message->msgTxt);
    });
}

}  // namespace spindle
