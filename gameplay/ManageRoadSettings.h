#pragma once
// The layout of one tower: how many floors, how many empty ones on top, and how the runs of walled
// floors are drawn (see RoadManager).

namespace spindle {

struct ManageRoadSettings {
    int len = 40;       // floors in the tower, finish ring excluded
    int empStart = 5;   // floors at the top built without walls
    int mainFill = 10;  // wall chance (percent) in the short runs
    int fill = 50;      // wall chance (percent) in the long runs
    int minSec = 6;     // shortest long run (inclusive)
    int maxSec = 20;    // bound of the long run's length (exclusive)
    int ranSec = 5;     // bound of the short run's length (exclusive)

    bool operator==(const ManageRoadSettings&) const = default;
};

}  // namespace spindle
