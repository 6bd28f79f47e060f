#pragma once
// The rendering quality levels: an ordered list, lowest first, of what each level asks of the
// renderer (multisampled edges, how many particles the effects emit, whether trails are drawn, at
// what share of the window's size the round is drawn),
// and the level in force, which the application's QualitySettings sets and clamps. The list is a
// project setting (resources/quality_settings.json); an engine that installed none has the
// built-in three, Low, Medium and High, starting at High.

#include <string>
#include <vector>

namespace engine {

class Engine;

struct QualityLevel {
    std::string name;
    int multisampling = 4;      // samples per pixel; 0 or 1: none
    float particleDensity = 1;  // share of each effect's particles that are emitted, 0 to 1
    bool trails = true;         // trail renderers are drawn
    float renderScale = 1;      // the round's share of the window's width and height, 0.25 to 1
};

class QualityLevels {
public:
    static std::vector<QualityLevel> Defaults();

    // {"levels": [{"name": "Low", "multisampling": 0, "particles": 0.35, "trails": false,
    //              "renderScale": 0.75}, ...],
    //  "start": "High"}. False, with `error`, for anything else (unknown keys included).
    static bool Parse(const std::string& json, std::vector<QualityLevel>& levels, int& start,
                      std::string& error);

    // Gives `engine` these levels (none: the defaults) and puts `start` in force.
    static void Install(Engine& engine, std::vector<QualityLevel> levels, int start);

    // The level in force in the running engine (the defaults' highest when there is none).
    static const QualityLevel& Current();
};

}  // namespace engine
