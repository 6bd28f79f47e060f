#pragma once
// The trusted clock's implementation behind AntiTime, and the base of its platform variants. The base
// trusts the device clock as it is and records nothing; AndroidTACManager and its kin carry the trusted
// time from one launch to the next by the device's up-time, so a change of the device clock between
// launches has no effect.

#include <cstdint>
#include <string>

#include "platform/device/LocalDateTime.h"

namespace spindle {

class CoreTACManager {
public:
    virtual ~CoreTACManager() = default;

    // The trusted local time now. Base: the device clock's local time.
    virtual engine::LocalDateTime Live();
    // The application runs again (first start, back from the background). Base: nothing.
    virtual void RunableSession();
    // The application stops (to the background, quit, the clock's object destroyed). Base: nothing.
    virtual void StopableSession();
    // Seconds of up-time between the last recorded stop and this start. Base: 0.
    virtual int64_t ChangeTime();
    // How the start-up decision went, for the debug console. Base: "no str".
    virtual std::string DebugingStingGet();
    // Seconds since the device started. Base: 0.
    virtual int64_t UpdateSystem();
};

}  // namespace spindle
