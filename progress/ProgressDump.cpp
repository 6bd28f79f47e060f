/*
 * Registers three callbacks that read live progress objects when they run, not at registration. A
 * callback that finds its object missing leaves `v` unassigned, which is how a key can stay out of
 * the snapshot.
 */
#include "progress/ProgressDump.h"

#include <nlohmann/json.hpp>

#include "platform/app/StateDump.h"
#include "progress/AntiTime.h"
#include "progress/CoinCounter.h"
#include "progress/ManageStat.h"

namespace spindle {

void RegisterProgressDump(engine::StateDump& dump) {
    dump.Register("coins", [](nlohmann::ordered_json& v) {
        if (CoinCounter* wallet = CoinCounter::Instance()) v = wallet->Coins();
    });
    dump.Register("days", [](nlohmann::ordered_json& v) {
        if (ManageStat* stat = ManageStat::Existing()) v = stat->DaysFromStart();
    });
    dump.Register("trusted_now", [](nlohmann::ordered_json& v) {
        if (AntiTime* clock = AntiTime::Existing()) v = clock->Live().ToIso();
    });
}

}  // namespace spindle
