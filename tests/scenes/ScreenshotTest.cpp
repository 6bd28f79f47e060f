// The game in a real window (under xvfb-run, skipped when it is not installed): a picture of the
// loading screen, then one of the tower a few seconds later. The pictures are read back and checked
// for what a player sees: the name on the loading gradient; the level's palette on the backdrop and
// its bright floor colours and near-black walls on the tower.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "gameplay/BackgroundColorManager.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Color;

struct Picture {
    int w = 0, h = 0;
    std::vector<Color> px;
    explicit Picture(const std::string& path) {
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
        if (!data) return;
        px.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = {data[i * 3] / 255.0f, data[i * 3 + 1] / 255.0f, data[i * 3 + 2] / 255.0f, 1};
        stbi_image_free(data);
    }
    // (x, y) from the top left, in fractions of the picture.
    Color At(float fx, float fy) const {
        int x = std::clamp(static_cast<int>(fx * w), 0, w - 1),
            y = std::clamp(static_cast<int>(fy * h), 0, h - 1);
        return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
    // The share of pixels in the box (fractions) for which `test` holds.
    template <class F>
    float Share(float x0, float y0, float x1, float y1, F test) const {
        int hit = 0, all = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++all)
                hit += test(px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]) ? 1
                                                                                                          : 0;
        return all ? static_cast<float>(hit) / static_cast<float>(all) : 0;
    }
};

struct HueSat {
    float hue, sat, val;
};
HueSat Hsv(const Color& c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    float h = 0;
    if (d > 1e-6f) {
        if (mx == c.r)
            h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
        else if (mx == c.g)
            h = 60 * ((c.b - c.r) / d + 2);
        else
            h = 60 * ((c.r - c.g) / d + 4);
    }
    return {h, mx > 0 ? d / mx : 0, mx};
}
float HueGap(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

bool Near(const Color& a, const Color& b, float tol) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// Where xvfb-run is on the PATH, or empty.
std::string XvfbRun() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(at, end - at)) / "xvfb-run";
        if (!candidate.parent_path().empty() && std::filesystem::exists(candidate)) return candidate.string();
        at = end + 1;
    }
    return {};
}

TEST(Screenshot, TheLoadingScreenAndTheTowerShowTheirColours) {
    const std::string xvfb = XvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    const std::string loading = dir.file("loading.png"), tower = dir.file("tower.png");
    // Under an X server SDL starts libdbus, which keeps a buffer the leak checker of a sanitised
    // build cannot see; nothing of the game's.
    testsupport::WriteText(dir.file("lsan.txt"), "leak:libdbus-1.so\n");
    testsupport::WriteText(dir.file("script.txt"),
                           "wait 0.5\nscreenshot " + loading + "\nwait 6\nscreenshot " + tower + "\nquit\n");
    auto r =
        testsupport::RunProcess(xvfb,
                                {"-a", "-s", "-screen 0 1280x1024x24", SC_GAME_BINARY, "--data-dir",
                                 dir.file("data"), "--seed", "3", "--script", dir.file("script.txt")},
                                dir.path().string(), {"LSAN_OPTIONS=suppressions=" + dir.file("lsan.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The loading screen: the soft gradient, and the name in white across the middle.
    Picture a(loading);
    ASSERT_GT(a.w, 0) << "no picture at " << loading;
    EXPECT_TRUE(Near(a.At(0.02f, 0.01f), {1.0f, 0.84f, 0.9f, 1}, 0.06f));
    EXPECT_TRUE(Near(a.At(0.02f, 0.99f), {0.72f, 0.74f, 1.0f, 1}, 0.06f));
    EXPECT_GT(a.Share(0.05f, 0.25f, 0.95f, 0.45f,
                      [](const Color& c) { return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f; }),
              0.05f);

    // The tower of level 1 in palette 1 (the palettes as the scene reads them).
    std::string text = testsupport::ReadText(std::string(SC_SOURCE_DIR) + "/resources/play_scene.json");
    nlohmann::json scene = nlohmann::json::parse(text);
    const nlohmann::json& palette = scene["palettes"][1 % scene["palettes"].size()];
    auto colour = [&](const char* key) {
        return spindle::BackgroundColorManager::ColorTo(palette[key].get<std::string>());
    };
    const Color top = colour("col1"), bottom = colour("col2"), floorTop = colour("col5"),
                floorBottom = colour("col6");

    Picture b(tower);
    ASSERT_GT(b.w, 0) << "no picture at " << tower;
    // The backdrop: the gradient's colours, darkened a little at most by its pattern.
    auto backdrop = [](const Color& seen, const Color& want) {
        for (float k : {1.0f, 0.93f, 0.88f})
            if (Near(seen, want * k, 0.05f)) return true;
        return false;
    };
    EXPECT_TRUE(backdrop(b.At(0.03f, 0.01f), top)) << b.At(0.03f, 0.01f).ToString();
    EXPECT_TRUE(backdrop(b.At(0.03f, 0.99f), bottom)) << b.At(0.03f, 0.99f).ToString();
    // The floors: bright pixels of the top-to-bottom floor hues over much of the tower.
    const float h5 = Hsv(floorTop).hue, h6 = Hsv(floorBottom).hue;
    const float floors = b.Share(0.25f, 0.4f, 0.75f, 0.95f, [&](const Color& c) {
        HueSat s = Hsv(c);
        return s.sat > 0.45f && s.val > 0.4f && (HueGap(s.hue, h5) < 18 || HueGap(s.hue, h6) < 18);
    });
    EXPECT_GT(floors, 0.3f);
    // The walls: near-black parts further down.
    EXPECT_GT(b.Share(0.25f, 0.55f, 0.75f, 0.98f, [](const Color& c) { return Hsv(c).val < 0.3f; }), 0.03f);
    // The ball: a bright, almost colourless sphere at the top of the tower.
    EXPECT_GT(b.Share(0.4f, 0.35f, 0.6f, 0.55f,
                      [](const Color& c) {
                          HueSat s = Hsv(c);
                          return s.val > 0.85f && s.sat < 0.08f;
                      }),
              0.05f);
}

}  // namespace
