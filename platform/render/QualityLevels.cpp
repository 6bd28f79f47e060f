#include "platform/render/QualityLevels.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace engine {

namespace {

struct QualityLevelsSystem : EngineSystem {
    std::vector<QualityLevel> levels;
};

}  // namespace

std::vector<QualityLevel> QualityLevels::Defaults() {
    // No level multisamples: four samples a pixel cost a software rasteriser about half of a
    // 60-a-second frame at the window's size, which the first launch's frame-rate test (it steps down
    // only below 28 a second) never notices. Each step down spares a slow machine something it feels:
    // Medium thins the effects; Low thins them further, drops trails and draws the round at three
    // quarters of the window's size (a little over half its pixels).
    return {{"Low", 0, 0.35f, false, 0.75f}, {"Medium", 0, 0.6f, true, 1}, {"High", 0, 1.0f, true, 1}};
}

bool QualityLevels::Parse(const std::string& text, std::vector<QualityLevel>& levels, int& start,
                          std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array() || doc["levels"].empty()) {
        error = "expected an object with a non-empty \"levels\" list";
        return false;
    }
    std::vector<QualityLevel> out;
    for (const auto& l : doc["levels"]) {
        if (!l.is_object() || !l.contains("name") || !l["name"].is_string()) {
            error = "each level needs a \"name\"";
            return false;
        }
        QualityLevel q;
        for (const auto& [key, value] : l.items()) {
            if (key == "name") {
                q.name = value.get<std::string>();
            } else if (key == "multisampling" && value.is_number_integer()) {
                q.multisampling = std::clamp(value.get<int>(), 0, 16);
            } else if (key == "particles" && value.is_number()) {
                q.particleDensity = std::clamp(value.get<float>(), 0.0f, 1.0f);
            } else if (key == "trails" && value.is_boolean()) {
                q.trails = value.get<bool>();
            } else if (key == "renderScale" && value.is_number()) {
                q.renderScale = std::clamp(value.get<float>(), 0.25f, 1.0f);
            } else {
                error = "level \"" + q.name + "\": unknown or mistyped key \"" + key + "\"";
                return false;
            }
        }
        out.push_back(std::move(q));
    }
    int at = static_cast<int>(out.size()) - 1;
    for (const auto& [key, value] : doc.items()) {
        if (key == "levels" || key == "_about") continue;
        if (key != "start" || !value.is_string()) {
            error = "unknown or mistyped key \"" + key + "\"";
            return false;
        }
        // A named copy: clang 14 cannot capture a structured binding in a lambda.
        const std::string wanted = value.get<std::string>();
        auto it =
            std::find_if(out.begin(), out.end(), [&](const QualityLevel& q) { return q.name == wanted; });
        if (it == out.end()) {
            error = "\"start\" names no level: \"" + wanted + "\"";
            return false;
        }
        at = static_cast<int>(it - out.begin());
    }
    levels = std::move(out);
    start = at;
    return true;
}

void QualityLevels::Install(Engine& engine, std::vector<QualityLevel> levels, int start) {
    if (levels.empty()) levels = Defaults();
    auto& system = engine.System<QualityLevelsSystem>();
    system.levels = std::move(levels);
    auto& app = engine.app();
    app.qualityNames.clear();
    for (const QualityLevel& q : system.levels) app.qualityNames.push_back(q.name);
    app.qualityLevel = std::clamp(start, 0, static_cast<int>(system.levels.size()) - 1);
}

const QualityLevel& QualityLevels::Current() {
    static const QualityLevel highest = Defaults().back();
    Engine* e = Engine::TryCurrent();
    const auto* system = e ? e->GetSystem<QualityLevelsSystem>() : nullptr;
    if (!system || system->levels.empty()) return highest;
    const int at = std::clamp(e->app().qualityLevel, 0, static_cast<int>(system->levels.size()) - 1);
    return system->levels[static_cast<size_t>(at)];
}

}  // namespace engine
