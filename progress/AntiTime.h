#pragma once
// The trusted clock: a local time that ignores changes of the device clock, for day counts and
// countdowns. One per process, on the object "TimeAntiCheat_SINGLETON" that survives scene loads; it
// writes its stop record whenever the app goes to the background, quits or the clock is destroyed, so
// the next launch can continue from it (see AndroidTACManager).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/device/LocalDateTime.h"
#include "progress/CoreTACManager.h"

namespace spindle {

class AntiTime : public engine::ComponentT<AntiTime> {
public:
    AntiTime() = default;
    // A copy makes its own clock at its creation; it never shares the original's.
    AntiTime(const AntiTime& other);

    // The clock implementation, made at the component's creation.
    std::shared_ptr<CoreTACManager> coreTAC;

    // The instance; when there is none, makes the object "TimeAntiCheat_SINGLETON" with the clock on
    // it, which survives scene loads.
    static AntiTime* Instance();
    // The instance when there is one, without making one (for the state dump).
    static AntiTime* Existing();

    // The trusted local time.
    engine::LocalDateTime Live();
    std::string StrDebug();
    int64_t UpSystemTime();
    int64_t ChangeTime();
    // true: the app goes to the background (stop record); false: it is back.
    void StopApp(bool pus);
    void CloseApp();
    void Close();

    void OnCreate() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // Makes the clock (and so its start-up decision) once.
    void MakeClock();

    // The first clock placed in the running scene claims this, and its object then survives scene
    // loads: a second start-up decision in the same process would read its own stop record as a restart.
    static inline engine::InstanceSlot<AntiTime> instance;
};

}  // namespace spindle
