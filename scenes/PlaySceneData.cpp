// The one place of the scenes that reads JSON.
#include "scenes/PlaySceneData.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "gameplay/BackgroundColorManager.h"
#include "gameplay/RoadManager.h"
#include "platform/core/BoundedJson.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace spindle {

namespace {

using nlohmann::json;

// Where the scene data's numbers must fall for a round to play: towers of 1 to 200 floors (the
// longest the builder makes), percentages, a camera that looks at the tower from near it, ring
// profiles no more than a few times today's size and sweeps of a bounded number of steps, so no
// value can make a build run out of memory or never end.
constexpr int kMaxFloors = 200;
constexpr float kMaxPlace = 100;  // units from the origin, for the tower and the camera

// One reader serves every helper here, built on the first call and kept for the run. The name it
// is given comes back through source(), so the warnings raised here carry the same file name.
const engine::BoundedJson& Reader() {
    static const engine::BoundedJson reader("play_scene.json");
    return reader;
}

// "#RRGGBB" or "#RRGGBBAA" (the "#" may be left out); any other text keeps the default.
bool IsColourText(std::string_view text) {
    // The empty test comes first because front() on an empty view is undefined. Dropping the mark
    // leaves only digits to count: "#FF4F8B" becomes six characters and passes, while "#FFF"
    // leaves three and fails.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    return (text.size() == 6 || text.size() == 8) &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// `out` is written only when the text passes IsColourText, so the caller's default survives a
// missing key or a malformed colour, and ColorTo is handed nothing but 6 or 8 hex digits. A
// malformed colour is also reported with its path.
void ReadColor(const json& j, const std::string& path, const char* key, engine::Color& out) {
    std::string text;
    if (!Reader().String(j, path, key, text)) return;
    if (IsColourText(text))
        out = BackgroundColorManager::ColorTo(text);
    else
        engine::OutsideValue::WrongType(Reader().source(), engine::BoundedJson::Join(path, key),
                                        "\"" + text + "\"", "a colour such as \"#FF4F8B\"", "the default");
}

// Each object of the array at `key` read into a fresh default T; none when the key is missing.
template <class T, class F>
void ReadList(const json& j, const char* key, std::vector<T>& out, F readOne) {
    // The empty path means the key is looked up at the root of the document, so this helper suits
    // top-level lists only.
    const json* v = Reader().Array(j, "", key);
    if (!v) return;
    // Clearing waits until the array is known to exist. A missing key therefore keeps the list the
    // caller had, while a present array replaces it outright, and an empty one leaves it empty
    // until FillEmpty runs.
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        const std::string path = engine::BoundedJson::At(key, i);
        T item;
        if (e.is_object())
            readOne(e, path, item);
        else
            engine::OutsideValue::WrongType(Reader().source(), path, e.type_name(), "an object",
                                            "the defaults");
        // An entry of the wrong type is still added, holding T's defaults, so positions match the
        // file: with three entries and a bad second one, the third stays at index 2.
        out.push_back(std::move(item));
    }
}

// Reads one row for either road table, since both hold the same type. A field that is absent keeps
// the default of the fresh row made by ReadList.
void ReadSettings(const json& e, const std::string& path, ManageRoadSettings& s) {
    const engine::BoundedJson& r = Reader();
    r.Int(e, path, "len", s.len, 1, kMaxFloors);
    // This first range knows nothing of the tower's own length, so the value is clamped again
    // below against `len`, which must be read by then. With len 30 and empStart 50, the 50 passes
    // here and is then cut to 30.
    r.Int(e, path, "empStart", s.empStart, 0, kMaxFloors);
    r.Int(e, path, "mainFill", s.mainFill, 0, 100);
    r.Int(e, path, "fill", s.fill, 0, 100);
    r.Int(e, path, "minSec", s.minSec, 0, kMaxFloors);
    r.Int(e, path, "maxSec", s.maxSec, 0, kMaxFloors);
    r.Int(e, path, "ranSec", s.ranSec, 0, kMaxFloors);
    // The empty top is part of the tower, never longer than it.
    s.empStart = engine::OutsideValue::ClampInt(r.source(), engine::BoundedJson::Join(path, "empStart"),
                                                s.empStart, 0, s.len);
}

void ReadProfile(const json& e, const std::string& path, RingProfile& p) {
    const engine::BoundedJson& r = Reader();
    r.Float(e, path, "innerRadius", p.innerRadius, 0, 0.2f);
    // Profile sizes are in model units, which the figure template scales by 50: the upper limit of
    // 0.2 becomes a radius of 10 in the world. The lower limit is above zero so that a ring keeps
    // some extent.
    r.Float(e, path, "outerRadius", p.outerRadius, 0.001f, 0.2f);
    r.Float(e, path, "thickness", p.thickness, 0.0001f, 0.05f);
    r.Float(e, path, "gapDegrees", p.gapDegrees, 0, 30);
    r.Float(e, path, "bevel", p.bevel, 0, 0.02f);
    r.Float(e, path, "round", p.round, 0, 0.02f);
    r.Float(e, path, "bottomBevel", p.bottomBevel, 0, 0.02f);
    r.Float(e, path, "taper", p.taper, 0, 1);
    r.String(e, path, "top", p.top);
    r.Float(e, path, "height", p.height, -0.02f, 0.02f);
    r.Float(e, path, "wave", p.wave, -0.02f, 0.02f);
    r.Int(e, path, "waveCount", p.waveCount, 0, 32);
    r.Float(e, path, "scallop", p.scallop, -0.02f, 0.02f);
    r.Int(e, path, "scallopCount", p.scallopCount, 0, 32);
    r.Float(e, path, "twist", p.twist, -0.02f, 0.02f);
    // The step and wave counts have upper limits as well as the sizes, because they set how much
    // work and memory a mesh may take.
    r.Int(e, path, "arcSteps", p.arcSteps, 0, 256);
    r.Bool(e, path, "faceted", p.faceted);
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
        // The last colour repeats col4, so it must be assigned after it.
        c.col7 = c.col4;
        d.palettes.push_back(c);
    }
    if (d.figures.empty()) d.figures.emplace_back();
    if (d.roadSetting.empty()) d.roadSetting.emplace_back();
    if (d.roadRotateSetting.empty()) d.roadRotateSetting.emplace_back();
    if (d.finishRings.empty()) d.finishRings.emplace_back();
}

}  // namespace

// Builds the whole result in a local and moves it to `out` only at the end, so on failure `out` is
// untouched and `error` says why. Only a root that is not an object fails; a bad value further
// down falls back on its own and the rest is still used.
bool ParsePlaySceneData(const std::string& text, PlaySceneData& out, std::string& error) {
    // With exceptions off, broken syntax gives a discarded value, which is not an object either,
    // so the single test below catches both bad syntax and a valid root such as [].
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    const engine::BoundedJson& r = Reader();
    PlaySceneData d;
    ReadList(root, "palettes", d.palettes, [](const json& e, const std::string& path, ColorSkinManger& c) {
        ReadColor(e, path, "col1", c.col1);
        ReadColor(e, path, "col2", c.col2);
        ReadColor(e, path, "col3", c.col3);
        ReadColor(e, path, "col4", c.col4);
        ReadColor(e, path, "col5", c.col5);
        ReadColor(e, path, "col6", c.col6);
        ReadColor(e, path, "col7", c.col7);
    });
    ReadList(root, "figures", d.figures, [&r](const json& e, const std::string& path, FigureTemplateData& f) {
        r.String(e, path, "name", f.name);
        r.Int(e, path, "parts", f.parts, 1, RoadManager::kMaskLength);
        // Without a profile object the figure keeps the default profile; with one, only the fields
        // it names change.
        if (const json* p = r.Object(e, path, "profile"))
            ReadProfile(*p, engine::BoundedJson::Join(path, "profile"), f.profile);
    });
    ReadList(root, "roadSetting", d.roadSetting, ReadSettings);
    ReadList(root, "roadRotateSetting", d.roadRotateSetting, ReadSettings);
    ReadList(root, "finishRings", d.finishRings,
             [&r](const json& e, const std::string& path, FinishRingData& f) {
                 r.String(e, path, "name", f.name);
                 r.Bool(e, path, "checker", f.checker);
             });
    if (const json* t = r.Object(root, "", "tower")) {
        r.Float(*t, "tower", "offSide", d.offSide, 0.05f, 2);
        r.Float(*t, "tower", "rotation", d.rotation, -10, 10);
        r.Float(*t, "tower", "spin", d.towerSpin, -20, 20);
        r.Vector3(*t, "tower", "position", d.towerPosition, kMaxPlace);
        r.Float(*t, "tower", "pipeRadius", d.pipeRadius, 0.01f, 5);
        r.Float(*t, "tower", "finishInnerRadius", d.finishInnerRadius, 0.01f, 5);
        r.Float(*t, "tower", "finishOuterRadius", d.finishOuterRadius, 0.02f, 10);
    }
    if (const json* c = r.Object(root, "", "camera")) {
        r.Vector3(*c, "camera", "position", d.cameraPosition, kMaxPlace);
        r.Vector3(*c, "camera", "lookAt", d.cameraLookAt, kMaxPlace);
        r.Float(*c, "camera", "fieldOfView", d.fieldOfView, 10, 150);
    }
    if (const json* c = r.Object(root, "", "colors")) {
        ReadColor(*c, "colors", "ball", d.ballColor);
        ReadColor(*c, "colors", "pipe", d.pipeColor);
        ReadColor(*c, "colors", "finish", d.finishColor);
        ReadColor(*c, "colors", "star", d.starColor);
    }
    r.Int(root, "", "initialCoins", d.initialCoins, 0, INT_MAX);
    if (const json* shop = r.Object(root, "", "shop")) {
        // Prices go into a separate list first, so a failed or empty read cannot disturb the
        // defaults. A good list replaces them whole, not entry by entry.
        std::vector<int> prices;
        if (r.IntList(*shop, "shop", "prices", prices, 0, 1000000) && !prices.empty())
            d.skinPrices = std::move(prices);
    }
    if (const json* l = r.Object(root, "", "links")) {
        r.String(*l, "links", "store", d.links.store);
        r.String(*l, "links", "developer", d.links.developer);
        r.String(*l, "links", "privacy", d.links.privacy);
        r.String(*l, "links", "mail", d.links.mail);
        r.String(*l, "links", "social", d.links.social);
    }
    // This has to run after all the lists are read, because a file may hold an explicit empty
    // array, and before the move into `out`.
    FillEmpty(d);
    out = std::move(d);
    return true;
}

PlaySceneData LoadPlaySceneData() {
    PlaySceneData d;
    // This text is logged when no file could be loaded; a failed parse overwrites it with its own
    // reason.
    std::string error = "missing or unreadable";
    if (std::optional<std::string> text = engine::Resources::LoadText("play_scene.json"))
        if (ParsePlaySceneData(*text, d, error)) return d;
    engine::Log::Error("play_scene.json: " + error + "; the scene is built from its defaults");
    // A failed parse returns before its own FillEmpty and leaves `d` at its defaults, so the lists
    // must be filled here for the builders to find at least one entry in each.
    FillEmpty(d);
    return d;
}

}  // namespace spindle
