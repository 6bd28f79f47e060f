#pragma once
// The data of the "Play" scene, read from resources/play_scene.json: the level palettes, the figure
// templates with their part counts and profiles, the two layout lists, the finish rings, the tower,
// the camera, the opening coins and the shop's prices. Keys that are missing keep the defaults below;
// a list that is missing or empty gets one default entry, so the scene always has something to build
// from. Numbers are read into the ranges a round can play (towers of 1 to 200 floors, percentages, a
// camera near the tower): beyond them they are clamped, and a value of the wrong kind keeps its
// default, each with one warning naming the field.

#include <string>
#include <vector>

#include "art/FigureMeshes.h"
#include "gameplay/ColorSkinManger.h"
#include "gameplay/ManageRoadSettings.h"
#include "platform/math/Vector3.h"

namespace spindle {

struct FigureTemplateData {
    std::string name = "Figure_New_5";
    int parts = 8;
    RingProfile profile;
};

struct FinishRingData {
    std::string name = "FinishCircle";
    bool checker = false;
};

// The addresses the pages open: the store's app page (the package identifier is appended), the
// maker's page of other games, the privacy policy, the support mail link and the social page.
struct PageLinksData {
    std::string store = "https://play.google.com/store/apps/details?id=";
    std::string developer = "https://play.google.com/store/apps/developer?id=Spindle+Games";
    std::string privacy = "https://spindlecrash.com/privacy";
    std::string mail = "mailto:support@spindlecrash.com?subject=subject&body=body";
    std::string social = "https://www.instagram.com/spindlecrash/";
};

struct PlaySceneData {
    std::vector<ColorSkinManger> palettes;
    std::vector<FigureTemplateData> figures;
    std::vector<ManageRoadSettings> roadSetting;
    std::vector<ManageRoadSettings> roadRotateSetting;
    std::vector<FinishRingData> finishRings;

    float offSide = 0.28f;
    float rotation = 2;
    float towerSpin = 0.5f;  // radians per second
    engine::Vector3 towerPosition{0, 0, 0.6f};
    float pipeRadius = 0.2f;
    float finishInnerRadius = 0.19f;
    float finishOuterRadius = 1.2f;

    engine::Vector3 cameraPosition{0, 2.4f, -4.0f};
    engine::Vector3 cameraLookAt{0, -0.15f, 0.6f};
    float fieldOfView = 60;

    engine::Color ballColor{0.97f, 0.96f, 0.93f, 1};
    engine::Color pipeColor{0.96f, 0.95f, 0.97f, 1};
    engine::Color finishColor{1.0f, 0.98f, 0.94f, 1};
    engine::Color starColor{1.0f, 0.82f, 0.25f, 1};
    int initialCoins = 100;
    // The shop's coin skins by index, the plain ball (skin 0) first: what each costs.
    std::vector<int> skinPrices{0, 100, 150, 200, 250, 300, 400, 500};
    PageLinksData links;
};

// Reads the text; false (with `error`) when it is not a JSON object.
bool ParsePlaySceneData(const std::string& text, PlaySceneData& out, std::string& error);
// The resource "play_scene.json"; when it is missing or unreadable, the defaults, with an error line.
PlaySceneData LoadPlaySceneData();

}  // namespace spindle
