#pragma once
// One record of the "levels" table. No rule of the round reads it; the editing tool keeps it.

#include <vector>

namespace spindle {

struct LvlManager {
    int carNo = 6;
    int SegNo = 3;
    float speed = 2;
    float carDis = 2;
    float carDis1 = 5;
    std::vector<int> parts;
    std::vector<int> partsFinish;

    bool operator==(const LvlManager&) const = default;
};

}  // namespace spindle
