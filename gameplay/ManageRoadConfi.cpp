// The one place of the gameplay code that reads and writes JSON.
#include "gameplay/ManageRoadConfi.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/BoundedJson.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace spindle {

namespace {

using nlohmann::json;

// The records' numbers within what a level could use: counts and part indexes in the thousands,
// speeds and distances in the hundreds.
constexpr int kMaxCount = 1000;
// Also the upper bound for speed, not only for the two distances.
constexpr float kMaxDistance = 1000;

}  // namespace

bool ParseLevels(const std::string& text, JsonLvlManager& out) {
    // With exceptions off, malformed text gives a discarded value, which is no object either, so
    // the next test rejects both cases.
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return false;
    static const engine::BoundedJson r("levels.json");
    JsonLvlManager table;
    // When Array gives null the table stays empty and the parse still succeeds, so LoadJSON then
    // replaces its records with none.
    if (const json* levels = r.Array(root, "", "levels")) {
        for (size_t i = 0; i < levels->size(); ++i) {
            const json& e = (*levels)[i];
            const std::string path = engine::BoundedJson::At("levels", i);
            // A fresh record for each entry, so no value carries over from the one before.
            LvlManager rec;
            if (e.is_object()) {
                r.Int(e, path, "carNo", rec.carNo, 0, kMaxCount);
                r.Int(e, path, "SegNo", rec.SegNo, 0, kMaxCount);
                r.Float(e, path, "speed", rec.speed, 0, kMaxDistance);
                r.Float(e, path, "carDis", rec.carDis, 0, kMaxDistance);
                r.Float(e, path, "carDis1", rec.carDis1, 0, kMaxDistance);
                r.IntList(e, path, "parts", rec.parts, 0, kMaxCount);
                r.IntList(e, path, "partsFinish", rec.partsFinish, 0, kMaxCount);
            } else {
                engine::OutsideValue::WrongType(r.source(), path, e.type_name(), "an object", "the defaults");
            }
            // Added even when the entry is not an object, so record i keeps matching entry i of
            // the file and later indexes do not shift.
            table.levels.push_back(std::move(rec));
        }
    }
    // The caller's table is assigned only here, so rejected text leaves it untouched.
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
    // Points into lvl itself, so the pointer must not be kept across a LoadJSON or a change in the
    // vector's size.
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
    // Replaces the whole list rather than adding to it, so loading twice does not double the
    // records.
    lvl = std::move(table.levels);
}

bool ManageRoadConfi::ToJSON() const {
    // LevelsText takes the whole table, so the records are copied into one and lvl stays as it is.
    JsonLvlManager table{lvl};
    std::string path = engine::Resources::Path("levels.json");
    // Binary mode keeps the line ends as LevelsText made them on every platform.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f << LevelsText(table);
    if (!f) {
        engine::Log::Error("ManageRoadConfi: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace spindle
