// The level table reader: any text gives a table (or is refused as a whole), and every number of
// every record lies within its range.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "gameplay/ManageRoadConfi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    spindle::JsonLvlManager table;
    if (!spindle::ParseLevels(text, table)) return 0;
    for (const spindle::LvlManager& r : table.levels) {
        fuzzsupport::Check(r.carNo >= 0 && r.carNo <= 1000 && r.SegNo >= 0 && r.SegNo <= 1000,
                           "a count beyond range");
        fuzzsupport::Check(r.speed >= 0 && r.speed <= 1000 && r.carDis >= 0 && r.carDis <= 1000 &&
                               r.carDis1 >= 0 && r.carDis1 <= 1000,
                           "a distance beyond range");
        for (int p : r.parts) fuzzsupport::Check(p >= 0 && p <= 1000, "a part beyond range");
        for (int p : r.partsFinish) fuzzsupport::Check(p >= 0 && p <= 1000, "a finish part beyond range");
    }
    // What the editing tool writes reads back the same.
    spindle::JsonLvlManager again;
    fuzzsupport::Check(spindle::ParseLevels(spindle::LevelsText(table), again),
                       "the written table does not read");
    fuzzsupport::Check(again.levels.size() == table.levels.size(), "the written table lost records");
    return 0;
}
