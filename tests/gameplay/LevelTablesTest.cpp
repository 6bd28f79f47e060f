/*
 * Checks the tables that are looked up by level: colour palettes, figure templates and the records
 * in levels.json. Palettes and templates are filled in by hand and wrap around when the level
 * exceeds the list. Level records are read while ManageRoadConfi is being added, so a test must
 * point the resources at its own directory and write the file before that call. Bad input is
 * expected to leave defaults or an empty table, plus a log entry where there is something to
 * report.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gameplay/FigureShapeManager.h"
#include "gameplay/ManageRoadConfi.h"
#include "gameplay/SkinMananger.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;
using namespace spindle;

// Points the resources at a directory of the test's own for its life.
class ResourcesAt {
public:
    explicit ResourcesAt(const std::string& dir) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive the change.
        if (const char* old = std::getenv("SPINDLE_CRASH_RESOURCES")) saved_ = old;
        setenv("SPINDLE_CRASH_RESOURCES", dir.c_str(), 1);
    }
    ~ResourcesAt() {
        // An empty string stands for "was not set", so a variable that was set but empty ends up
        // removed.
        if (saved_.empty())
            unsetenv("SPINDLE_CRASH_RESOURCES");
        else
            setenv("SPINDLE_CRASH_RESOURCES", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

TEST(LevelTables, PalettesAndTemplatesWrapAroundByLevel) {
    Engine e;
    SceneObject* o = SceneObject::Create("Tables");
    auto* skins = o->AddComponent<SkinMananger>();
    for (int i = 0; i < 5; ++i) {
        ColorSkinManger c;
        // The red channel carries the palette's index, so the colour that comes back tells which
        // entry was chosen.
        c.col7 = {static_cast<float>(i), 0, 0, 1};
        skins->listColor.push_back(c);
    }
    EXPECT_EQ(SkinMananger::Instance(), skins);
    // The index is the level modulo 5: level 14 gives 4, and level 5 goes back to 0.
    for (auto [level, index] : {std::pair{1, 1}, {5, 0}, {6, 1}, {0, 0}, {14, 4}})
        EXPECT_EQ(skins->GiveScreen(level).col7.r, static_cast<float>(index)) << level;

    auto* shapes = o->AddComponent<FigureShapeManager>();
    for (int i = 0; i < 14; ++i)
        shapes->figureList.emplace_back(SceneObject::CreateTemplate("T" + std::to_string(i)));
    EXPECT_EQ(FigureShapeManager::Instance(), shapes);
    EXPECT_EQ(shapes->FigureShapeGet(1)->name(), "T1");
    EXPECT_EQ(shapes->FigureShapeGet(14)->name(), "T0");
    EXPECT_EQ(shapes->FigureShapeGet(29)->name(), "T1");

    // Start writes the list's text form.
    LogCapture log;
    // The first frame runs Start, by which time the list filled after AddComponent is complete.
    e.Frame();
    EXPECT_TRUE(log.Contains("GetShapes [T0, T1, T2"));

    // Empty lists give the defaults (with an error), not a crash.
    SkinMananger empty;
    FigureShapeManager none;
    EXPECT_EQ(none.FigureShapeGet(3), nullptr);
    EXPECT_TRUE(Color::Approximately(empty.GiveScreen(3).col1, ColorSkinManger{}.col1));
    // One error comes from each empty table. The capture also covers the frame above, so that
    // frame must log none.
    EXPECT_EQ(log.CountType(LogType::Error), 2u);
}

TEST(LevelTables, LevelRecordsLoadAtCreationWithDefaultsForMissingKeys) {
    testsupport::TempDir dir;
    // Declared after the directory and so destroyed before it: the variable is restored while the
    // directory still exists.
    ResourcesAt at(dir.path().string());
    // The four records cover given values, an empty record, a value of the wrong kind and a number
    // too large for its field.
    testsupport::WriteText(dir.file("levels.json"),
                           R"({"levels": [{"carNo": 9, "speed": 3.5, "parts": [1, 2]}, {}, {"SegNo": "x"},
                                          {"partsFinish": [4], "carDis1": 1e300}]})");
    Engine e;
    engine::LogCapture log;
    auto* cfg = SceneObject::Create("Config")->AddComponent<ManageRoadConfi>();
    ASSERT_EQ(cfg->lvl.size(), 4u);
    // The wrong kind and the number beyond its range, one warning each.
    EXPECT_EQ(log.Count("levels.json: \"levels[2].SegNo\" holds string"), 1u);
    EXPECT_EQ(log.Count("levels.json: \"levels[3].carDis1\" 1e+300 is out of range"), 1u);
    const LvlManager* first = cfg->GetLevel(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->carNo, 9);
    EXPECT_EQ(first->SegNo, 3);
    EXPECT_FLOAT_EQ(first->speed, 3.5f);
    EXPECT_FLOAT_EQ(first->carDis, 2);
    EXPECT_EQ(first->parts, (std::vector<int>{1, 2}));
    EXPECT_EQ(*cfg->GetLevel(1), LvlManager{});
    EXPECT_EQ(cfg->GetLevel(2)->SegNo, 3);             // wrong kind: the default stays
    EXPECT_FLOAT_EQ(cfg->GetLevel(3)->carDis1, 1000);  // the nearest in range
    EXPECT_EQ(cfg->GetLevel(3)->partsFinish, (std::vector<int>{4}));
    // Records do not wrap like palettes: an index outside 0 to 3 gives null.
    EXPECT_EQ(cfg->GetLevel(-1), nullptr);
    EXPECT_EQ(cfg->GetLevel(4), nullptr);

    // The editing tool writes the same table back, readable by the loader.
    cfg->lvl[1].carNo = 12;
    // The changed carNo shows that the second load reads newly written data and not the text from
    // the start of the test.
    ASSERT_TRUE(cfg->ToJSON());
    auto* again = SceneObject::Create("Again")->AddComponent<ManageRoadConfi>();
    EXPECT_EQ(again->lvl, cfg->lvl);
    // The text written above has no line break before "levels", so finding one proves that ToJSON
    // rewrote the file with indentation.
    EXPECT_NE(testsupport::ReadText(dir.file("levels.json")).find("\n    \"levels\""), std::string::npos);
}

TEST(LevelTables, AnAbsentEmptyOrBrokenLevelsResourceLeavesNoRecords) {
    testsupport::TempDir dir;
    ResourcesAt at(dir.path().string());
    Engine e;
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // deduce.
    for (const char* text : {static_cast<const char*>(nullptr), "", "[1, 2]", "{not json"}) {
        // Clears the file from the previous turn. In the first turn there is none, which remove
        // accepts without throwing.
        std::filesystem::remove(dir.file("levels.json"));
        if (text) testsupport::WriteText(dir.file("levels.json"), text);
        // A new capture for each turn keeps errors from earlier texts out of the count.
        LogCapture log;
        auto* cfg = SceneObject::Create("Config")->AddComponent<ManageRoadConfi>();
        EXPECT_TRUE(cfg->lvl.empty()) << (text ? text : "(absent)");
        EXPECT_EQ(cfg->GetLevel(0), nullptr);
        // Only text that is there and not a table is worth an error.
        EXPECT_EQ(log.CountType(LogType::Error), text && *text ? 1u : 0u) << (text ? text : "(absent)");
    }
}

TEST(LevelTables, TheShippedLevelsFileReads) {
    Engine e;
    auto* cfg = SceneObject::Create("Config")->AddComponent<ManageRoadConfi>();
    EXPECT_GE(cfg->lvl.size(), 1u);
    // The size is cast to int before subtracting, so an empty table would ask for index -1 and get
    // null instead of wrapping to a huge number.
    EXPECT_TRUE(cfg->GetLevel(static_cast<int>(cfg->lvl.size()) - 1));
}

}  // namespace
