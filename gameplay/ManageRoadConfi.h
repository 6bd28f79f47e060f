#pragma once
// The level records of the text resource "levels" (resources/levels.json), loaded at creation and
// offered by index. No rule of the round reads them; the editing tool writes them back (ToJSON).

#include <vector>

#include "gameplay/JsonLvlManager.h"
#include "gameplay/LvlManager.h"
#include "platform/core/Component.h"

namespace spindle {

class ManageRoadConfi : public engine::ComponentT<ManageRoadConfi> {
public:
    std::vector<LvlManager> lvl;

    // Record i (0-based), or none outside 0 .. count - 1.
    const LvlManager* GetLevel(int i) const;
    // Reads "levels". A missing or empty resource leaves lvl as it is; so does text that is not a
    // JSON object (with an error line). A key that is missing keeps the record's default; one of the
    // wrong kind does too, and a number beyond its range is clamped, each with one warning.
    void LoadJSON();
    // Writes lvl to resources/levels.json, indented; false (with an error line) when it cannot.
    bool ToJSON() const;

    void OnCreate() override { LoadJSON(); }
};

// The text form of the "levels" file, and its reading (what LoadJSON and ToJSON use).
bool ParseLevels(const std::string& text, JsonLvlManager& out);
std::string LevelsText(const JsonLvlManager& table);

}  // namespace spindle
