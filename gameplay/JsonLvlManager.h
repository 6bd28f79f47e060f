#pragma once
// The root of the "levels" file: {"levels": [ LvlManager, ... ]}.

#include <vector>

#include "gameplay/LvlManager.h"

namespace spindle {

struct JsonLvlManager {
    std::vector<LvlManager> levels;
};

}  // namespace spindle
