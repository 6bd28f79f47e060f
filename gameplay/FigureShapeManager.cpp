/*
 * Wraps level numbers, negative ones included, onto a list of template objects, and logs the names
 * in that list at start-up.
 */
#include "gameplay/FigureShapeManager.h"

#include "platform/core/Log.h"

namespace spindle {

engine::SceneObject* FigureShapeManager::FigureShapeGet(int lvl) const {
    if (figureList.empty()) {
        engine::Log::Error("FigureShapeManager: no figure templates in the scene");
        return nullptr;
    }
    int n = static_cast<int>(figureList.size());
    // C++ % keeps the sign of lvl, hence the added n: with n = 5, lvl -2 gives -2, 3, 3 and lvl 7
    // gives 2, 7, 2.
    return figureList[static_cast<size_t>(((lvl % n) + n) % n)].get();
}

std::string FigureShapeManager::ListText() const {
    std::string out = "[";
    for (size_t i = 0; i < figureList.size(); ++i) {
        if (i) out += ", ";
        const engine::SceneObject* o = figureList[i].get();
        out += o ? o->name() : "null";
    }
    return out + "]";
}

void FigureShapeManager::Start() {
    engine::Log::Info("GetShapes " + ListText());
}

}  // namespace spindle
