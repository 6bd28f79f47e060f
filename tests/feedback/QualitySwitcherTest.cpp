// The first launch's frame-rate test inside an engine whose frames have the lengths the checks need:
// which samples are low (a rate equal to the minimum is not), the tenth low sample and not the ninth
// stepping the quality down, and a second launch that runs no test.

#include "feedback/QualitySwitcherManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/QualityLevels.h"
#include "platform/store/PreferenceStore.h"
#include "progress/DebugConsole.h"
#include "tests/support/TempDir.h"

namespace {

using spindle::DebugConsole;
using spindle::QualitySwitcherManager;

// One launch on a store file, at the top of the three built-in levels, with the console's lines kept.
struct Launch {
    explicit Launch(const std::string& path) : store(path) {
        engine::PreferenceStore::SetCurrent(&store);
        engine::QualityLevels::Install(engine, engine::QualityLevels::Defaults(), 2);
        DebugConsole::sink = [this](const std::string& line) { console.push_back(line); };
        test = engine::SceneObject::Create("QualitySwitcher")->AddComponent<QualitySwitcherManager>();
    }
    ~Launch() {
        DebugConsole::sink = nullptr;
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    // Frames of `dt` seconds until the game time reaches `until`.
    void Run(double dt, double until) {
        while (engine.clock().time < until - 1e-9) engine.Frame(dt);
    }
    size_t Count(const std::string& line) const {
        size_t n = 0;
        for (const std::string& l : console) n += l == line ? 1 : 0;
        return n;
    }

    engine::PreferenceStore store;
    engine::Engine engine;
    std::vector<std::string> console;
    QualitySwitcherManager* test = nullptr;
};

TEST(QualitySwitcher, ARateEqualToTheMinimumIsNotLowAndTheTenthLowSampleStepsDownOnce) {
    testsupport::TempDir dir;
    {
        // Frames of exactly 1/28 s read 28 frames a second: not below the minimum of 28.
        Launch at(dir.file("exact.db"));
        at.Run(1.0 / 28, 20);
        EXPECT_EQ(at.test->LowSamples(), 0);
        EXPECT_EQ(at.Count("min FPS 27"), 0u);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    }
    {
        // 20 frames a second up to just past the ninth sample (4 s, then every 0.3 s), 60 after.
        Launch nine(dir.file("nine.db"));
        nine.Run(0.05, 4 + 8 * 0.3 + 0.1);
        nine.Run(1.0 / 60, 20);
        EXPECT_EQ(nine.test->LowSamples(), 9);
        EXPECT_EQ(nine.Count("min FPS 20"), 9u);
        EXPECT_EQ(nine.Count("change Quality Level"), 0u);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    }
    {
        // 20 frames a second throughout: the tenth low sample steps down one level and ends the test.
        Launch slow(dir.file("slow.db"));
        slow.Run(0.05, 20);
        EXPECT_EQ(slow.test->LowSamples(), 10);
        EXPECT_EQ(slow.Count("change Quality Level"), 1u);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
        EXPECT_EQ(slow.store.GetInt("quality_test", 0), 1);
    }
    {
        // The same store again: no test at all.
        Launch again(dir.file("slow.db"));
        again.Run(0.05, 20);
        EXPECT_EQ(again.test->LowSamples(), 0);
        EXPECT_EQ(again.Count("quality_test // START"), 0u);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    }
}

}  // namespace
