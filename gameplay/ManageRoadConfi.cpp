// The one place of the gameplay code that reads and writes JSON.
#include "gameplay/ManageRoadConfi.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace spindle {

namespace {

using nlohmann::json;

// An int from a JSON number that fits one (fractions are cut off); none otherwise.
std::optional<int> AsInt(const json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!(d >= -2147483648.0 && d < 2147483648.0)) return std::nullopt;
    if (v.is_number_float()) return static_cast<int>(d);
    return static_cast<int>(v.get<int64_t>());
}

// Copies j[key] into out when it is there and of the right kind; out keeps its default otherwise.
void Read(const json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (std::optional<int> v = AsInt(*it)) out = *v;
}
void Read(const json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    double d = it->get<double>();
    if (std::fabs(d) <= std::numeric_limits<float>::max()) out = static_cast<float>(d);
}
void Read(const json& j, const char* key, std::vector<int>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    std::vector<int> v;
    for (const json& e : *it)
        if (std::optional<int> n = AsInt(e)) v.push_back(*n);
    out = std::move(v);
}

}  // namespace

bool ParseLevels(const std::string& text, JsonLvlManager& out) {
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return false;
    JsonLvlManager table;
    if (auto it = root.find("levels"); it != root.end() && it->is_array()) {
        for (const json& r : *it) {
            LvlManager rec;
            if (r.is_object()) {
                Read(r, "carNo", rec.carNo);
                Read(r, "SegNo", rec.SegNo);
                Read(r, "speed", rec.speed);
                Read(r, "carDis", rec.carDis);
                Read(r, "carDis1", rec.carDis1);
                Read(r, "parts", rec.parts);
                Read(r, "partsFinish", rec.partsFinish);
            }
            table.levels.push_back(std::move(rec));
        }
    }
    out = std::move(table);
    return true;
}

std::string LevelsText(const JsonLvlManager& table) {
    // Keys in the record's field order, as the file is laid out for reading.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LvlManager& r : table.levels) {
        nlohmann::ordered_json o;
        o["carNo"] = r.carNo;
        o["SegNo"] = r.SegNo;
        o["speed"] = r.speed;
        o["carDis"] = r.carDis;
        o["carDis1"] = r.carDis1;
        o["parts"] = r.parts;
        o["partsFinish"] = r.partsFinish;
        levels.push_back(std::move(o));
    }
    nlohmann::ordered_json root;
    root["levels"] = std::move(levels);
    return root.dump(4) + "\n";
}

const LvlManager* ManageRoadConfi::GetLevel(int i) const {
    if (i < 0 || i >= static_cast<int>(lvl.size())) return nullptr;
    return &lvl[static_cast<size_t>(i)];
}

void ManageRoadConfi::LoadJSON() {
    std::optional<std::string> text = engine::Resources::LoadText("levels");
    if (!text || text->empty()) return;
    JsonLvlManager table;
    if (!ParseLevels(*text, table)) {
        engine::Log::Error("ManageRoadConfi: the \"levels\" resource is not a JSON object; no level records");
        return;
    }
    lvl = std::move(table.levels);
}

bool ManageRoadConfi::ToJSON() const {
    JsonLvlManager table{lvl};
    std::string path = engine::Resources::Path("levels.json");
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f << LevelsText(table);
    if (!f) {
        engine::Log::Error("ManageRoadConfi: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace spindle
