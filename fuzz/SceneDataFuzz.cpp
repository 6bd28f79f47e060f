// The scene data reader (play_scene.json): any text gives scene data whose every list has an entry
// and whose numbers lie within what a round can build and play.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "gameplay/RoadManager.h"
#include "scenes/PlaySceneData.h"

namespace {

// The limit holds for each component and includes its end, not for the vector's length: with limit
// 100, (100, 100, 100) passes.
bool Finite(const engine::Vector3& v, float limit) {
    // isfinite has to be asked as well, because a NaN compares false with the limit and would
    // otherwise pass.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > limit) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    spindle::PlaySceneData d;
    std::string error;
    if (!spindle::ParsePlaySceneData(text, d, error)) return 0;
    using fuzzsupport::Check;
    // Checked before the loops below, which would pass without testing anything on an empty list.
    Check(!d.palettes.empty() && !d.figures.empty() && !d.roadSetting.empty() &&
              !d.roadRotateSetting.empty() && !d.finishRings.empty(),
          "an empty list");
    // Both lists hold the same settings type, so one loop over their addresses applies the same
    // bounds to each without copying them.
    for (const auto* list : {&d.roadSetting, &d.roadRotateSetting})
        for (const spindle::ManageRoadSettings& s : *list) {
            Check(s.len >= 1 && s.len <= 200, "a tower length beyond range");
            // The empty top may take the whole tower: with len 20, an empStart of 20 passes and 21
            // fails.
            Check(s.empStart >= 0 && s.empStart <= s.len, "an empty top longer than the tower");
            Check(s.fill >= 0 && s.fill <= 100 && s.mainFill >= 0 && s.mainFill <= 100,
                  "a percentage beyond range");
            Check(s.minSec >= 0 && s.maxSec >= 0 && s.ranSec >= 0 && s.minSec <= 200 && s.maxSec <= 200 &&
                      s.ranSec <= 200,
                  "a run length beyond range");
        }
    for (const spindle::FigureTemplateData& f : d.figures) {
        // The upper bound is RoadManager's own constant, so this check follows it when the mask
        // length changes.
        Check(f.parts >= 1 && f.parts <= spindle::RoadManager::kMaskLength, "a part count beyond range");
        Check(f.profile.arcSteps >= 0 && f.profile.arcSteps <= 256 && f.profile.waveCount >= 0 &&
                  f.profile.waveCount <= 32 && f.profile.scallopCount >= 0 && f.profile.scallopCount <= 32,
              "a sweep beyond range");
        // A NaN already fails the comparison with 0; isfinite is what catches an infinite radius.
        Check(std::isfinite(f.profile.outerRadius) && f.profile.outerRadius > 0, "a ring without a radius");
    }
    Check(Finite(d.cameraPosition, 100) && Finite(d.cameraLookAt, 100) && Finite(d.towerPosition, 100),
          "a place beyond range");
    // Here and for offSide no isfinite is needed, since a NaN fails both comparisons and infinity
    // fails the upper one.
    Check(d.fieldOfView >= 10 && d.fieldOfView <= 150, "a field of view beyond range");
    Check(d.offSide >= 0.05f && d.offSide <= 2, "a floor spacing beyond range");
    Check(d.initialCoins >= 0, "a debt to start with");
    return 0;
}
