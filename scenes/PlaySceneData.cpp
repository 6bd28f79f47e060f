// The one place of the scenes that reads JSON.
#include "scenes/PlaySceneData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "gameplay/BackgroundColorManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace spindle {

namespace {

using nlohmann::json;

const json* Find(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

void Read(const json& j, const char* key, float& out) {
    const json* v = Find(j, key);
    if (!v || !v->is_number()) return;
    double d = v->get<double>();
    if (std::fabs(d) <= std::numeric_limits<float>::max()) out = static_cast<float>(d);
}
void Read(const json& j, const char* key, int& out) {
    const json* v = Find(j, key);
    if (!v || !v->is_number()) return;
    double d = v->get<double>();
    if (d >= -2147483648.0 && d < 2147483648.0) out = static_cast<int>(d);
}
void Read(const json& j, const char* key, bool& out) {
    if (const json* v = Find(j, key); v && v->is_boolean()) out = v->get<bool>();
}
void Read(const json& j, const char* key, std::string& out) {
    if (const json* v = Find(j, key); v && v->is_string()) out = v->get<std::string>();
}
void Read(const json& j, const char* key, engine::Color& out) {
    if (const json* v = Find(j, key); v && v->is_string())
        out = BackgroundColorManager::ColorTo(v->get<std::string>());
}
void Read(const json& j, const char* key, engine::Vector3& out) {
    const json* v = Find(j, key);
    if (!v || !v->is_array() || v->size() != 3) return;
    for (int i = 0; i < 3; ++i) {
        const json& e = (*v)[static_cast<size_t>(i)];
        if (e.is_number() && std::fabs(e.get<double>()) <= 1e6) out[i] = static_cast<float>(e.get<double>());
    }
}

// Each object of the array at `key` read into a fresh default T; none when the key is missing.
template <class T, class F>
void ReadList(const json& j, const char* key, std::vector<T>& out, F readOne) {
    const json* v = Find(j, key);
    if (!v || !v->is_array()) return;
    out.clear();
    for (const json& e : *v) {
        T item;
        if (e.is_object()) readOne(e, item);
        out.push_back(std::move(item));
    }
}

void ReadSettings(const json& e, ManageRoadSettings& s) {
    Read(e, "len", s.len);
    Read(e, "empStart", s.empStart);
    Read(e, "mainFill", s.mainFill);
    Read(e, "fill", s.fill);
    Read(e, "minSec", s.minSec);
    Read(e, "maxSec", s.maxSec);
    Read(e, "ranSec", s.ranSec);
}

void ReadProfile(const json& e, RingProfile& p) {
    Read(e, "innerRadius", p.innerRadius);
    Read(e, "outerRadius", p.outerRadius);
    Read(e, "thickness", p.thickness);
    Read(e, "gapDegrees", p.gapDegrees);
    Read(e, "bevel", p.bevel);
    Read(e, "round", p.round);
    Read(e, "bottomBevel", p.bottomBevel);
    Read(e, "taper", p.taper);
    Read(e, "top", p.top);
    Read(e, "height", p.height);
    Read(e, "wave", p.wave);
    Read(e, "waveCount", p.waveCount);
    Read(e, "scallop", p.scallop);
    Read(e, "scallopCount", p.scallopCount);
    Read(e, "twist", p.twist);
    Read(e, "arcSteps", p.arcSteps);
    Read(e, "faceted", p.faceted);
}

// Every list holds at least one entry: the builders have no fallback for an empty one.
void FillEmpty(PlaySceneData& d) {
    if (d.palettes.empty()) {
        ColorSkinManger c;
        c.col1 = {0.85f, 0.95f, 1, 1};
        c.col2 = {0.65f, 0.8f, 1, 1};
        c.col3 = {0.12f, 0.12f, 0.16f, 1};
        c.col4 = {1, 0.4f, 0.5f, 1};
        c.col5 = {0.2f, 0.9f, 0.7f, 1};
        c.col6 = {0.2f, 0.5f, 1, 1};
        c.col7 = c.col4;
        d.palettes.push_back(c);
    }
    if (d.figures.empty()) d.figures.emplace_back();
    if (d.roadSetting.empty()) d.roadSetting.emplace_back();
    if (d.roadRotateSetting.empty()) d.roadRotateSetting.emplace_back();
    if (d.finishRings.empty()) d.finishRings.emplace_back();
}

}  // namespace

bool ParsePlaySceneData(const std::string& text, PlaySceneData& out, std::string& error) {
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    PlaySceneData d;
    ReadList(root, "palettes", d.palettes, [](const json& e, ColorSkinManger& c) {
        Read(e, "col1", c.col1);
        Read(e, "col2", c.col2);
        Read(e, "col3", c.col3);
        Read(e, "col4", c.col4);
        Read(e, "col5", c.col5);
        Read(e, "col6", c.col6);
        Read(e, "col7", c.col7);
    });
    ReadList(root, "figures", d.figures, [](const json& e, FigureTemplateData& f) {
        Read(e, "name", f.name);
        Read(e, "parts", f.parts);
        if (const json* p = Find(e, "profile")) ReadProfile(*p, f.profile);
    });
    ReadList(root, "roadSetting", d.roadSetting, ReadSettings);
    ReadList(root, "roadRotateSetting", d.roadRotateSetting, ReadSettings);
    ReadList(root, "finishRings", d.finishRings, [](const json& e, FinishRingData& f) {
        Read(e, "name", f.name);
        Read(e, "checker", f.checker);
    });
    if (const json* t = Find(root, "tower")) {
        Read(*t, "offSide", d.offSide);
        Read(*t, "rotation", d.rotation);
        Read(*t, "spin", d.towerSpin);
        Read(*t, "position", d.towerPosition);
        Read(*t, "pipeRadius", d.pipeRadius);
        Read(*t, "finishInnerRadius", d.finishInnerRadius);
        Read(*t, "finishOuterRadius", d.finishOuterRadius);
    }
    if (const json* c = Find(root, "camera")) {
        Read(*c, "position", d.cameraPosition);
        Read(*c, "lookAt", d.cameraLookAt);
        Read(*c, "fieldOfView", d.fieldOfView);
    }
    if (const json* c = Find(root, "colors")) {
        Read(*c, "ball", d.ballColor);
        Read(*c, "pipe", d.pipeColor);
        Read(*c, "finish", d.finishColor);
        Read(*c, "star", d.starColor);
    }
    Read(root, "initialCoins", d.initialCoins);
    if (const json* l = Find(root, "links")) {
        Read(*l, "store", d.links.store);
        Read(*l, "developer", d.links.developer);
        Read(*l, "privacy", d.links.privacy);
        Read(*l, "mail", d.links.mail);
        Read(*l, "social", d.links.social);
    }
    FillEmpty(d);
    out = std::move(d);
    return true;
}

PlaySceneData LoadPlaySceneData() {
    PlaySceneData d;
    std::string error = "missing or unreadable";
    if (std::optional<std::string> text = engine::Resources::LoadText("play_scene.json"))
        if (ParsePlaySceneData(*text, d, error)) return d;
    engine::Log::Error("play_scene.json: " + error + "; the scene is built from its defaults");
    FillEmpty(d);
    return d;
}

}  // namespace spindle
