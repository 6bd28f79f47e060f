#include "screens/PagesDump.h"

#include <nlohmann/json.hpp>

#include "platform/app/StateDump.h"
#include "screens/MainPageManager.h"

namespace spindle {

void RegisterPagesDump(engine::StateDump& dump) {
    dump.Register("pages", [](nlohmann::ordered_json& v) {
        const MainPageManager* pages = MainPageManager::Instance();
        if (!pages) return;
        v = nlohmann::ordered_json::object();
        for (const char* name : kPageNames)
            if (const engine::SceneObject* page = pages->sceneObject()->Find(name)) v[name] = page->activeSelf();
    });
    dump.Register("console", [](nlohmann::ordered_json& v) {
        const MainPageManager* pages = MainPageManager::Instance();
        const engine::Text* console = pages ? pages->debugTxt.get() : nullptr;
        if (console && console->sceneObject()->activeInHierarchy()) v = console->text;
    });
}

}  // namespace spindle
