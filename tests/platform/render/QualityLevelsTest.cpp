// The project's quality levels: the settings file read strictly, the level in force clamped to the
// list (a request below the lowest stays at the lowest), and what each level asks of the renderer.

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/QualityLevels.h"

namespace {

using engine::QualityLevel;
using engine::QualityLevels;

TEST(QualityLevels, TheSettingsFileNamesTheLevelsLowestFirstAndWhereALaunchStarts) {
    std::vector<QualityLevel> levels;
    int start = -1;
    std::string error;
    // Parse reports through its three last arguments, so the text of error is printed when this
    // sample is refused.
    ASSERT_TRUE(QualityLevels::Parse(
        R"({"levels": [{"name": "Low", "multisampling": 0, "particles": 0.3, "trails": false, "renderScale": 0.1},
                       {"name": "High", "multisampling": 4}], "start": "Low"})",
        levels, start, error))
        << error;
    ASSERT_EQ(levels.size(), 2u);
    // The start is given by name and comes back as an index: "Low" is entry 0, replacing the -1
    // set above.
    EXPECT_EQ(start, 0);
    EXPECT_FALSE(levels[0].trails);
    // The file asks for 0.1, which is raised to 0.25 instead of being refused.
    EXPECT_FLOAT_EQ(levels[0].renderScale, 0.25f) << "no smaller than a quarter";
    // "High" leaves renderScale out, so this is the default.
    EXPECT_FLOAT_EQ(levels[1].renderScale, 1.0f);
    EXPECT_EQ(levels[1].multisampling, 4);

    // Refused in turn: an empty list, an unknown key, a start that names no listed level, text
    // where a number belongs, and text that is not JSON.
    for (const char* bad : {R"({"levels": []})", R"({"levels": [{"name": "A", "fog": 1}]})",
                            R"({"levels": [{"name": "A"}], "start": "B"})",
                            R"({"levels": [{"name": "A", "renderScale": "half"}]})", "not json"})
        EXPECT_FALSE(QualityLevels::Parse(bad, levels, start, error)) << bad;
}

TEST(QualityLevels, ALevelBelowTheLowestStaysAtTheLowestAndEachStepDownSparesTheRenderer) {
    engine::Engine e;
    QualityLevels::Install(e, QualityLevels::Defaults(), 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualityLevels::Current().name, "High");
    engine::QualitySettings::SetQualityLevel(1);
    // Kept as a copy, because the next SetQualityLevel changes which level is current.
    const QualityLevel medium = QualityLevels::Current();
    engine::QualitySettings::SetQualityLevel(-5);
    // The request for -5 has become 0, the lowest index.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    const QualityLevel low = QualityLevels::Current();
    EXPECT_LT(medium.multisampling, 4);
    EXPECT_LT(medium.particleDensity, 1.0f);
    EXPECT_LT(low.particleDensity, medium.particleDensity);
    EXPECT_FALSE(low.trails);
    EXPECT_LT(low.renderScale, medium.renderScale);
}

}  // namespace
