#include "feedback/QualitySwitcherManager.h"

#include <string>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/TextEscape.h"
#include "platform/device/SystemInfo.h"
#include "platform/store/PreferenceStore.h"
#include "progress/DebugConsole.h"

namespace spindle {

void QualitySwitcherManager::Start() {
    if (engine::Prefs::GetInt("quality_test", 0) == 0) {
        DebugConsole::Write("quality_test // START");
        InvokeRepeating([this] { Progress(); }, timeDelay, 0.3f);
        timeStart = engine::Time::time() + timeDelay;
    }
    // Marked before the first sample: a test cut short by quitting is not repeated.
    engine::Prefs::SetInt("quality_test", 1);
    engine::Prefs::Save();
}

int QualitySwitcherManager::FpsCalculate() const {
    const float dt = engine::Time::deltaTime();
    // A frame of exactly 1/28 s is held a hair longer or shorter than that: the quotient is nudged up
    // before its fraction is dropped, so such a frame reads 28 and not 27.
    return dt > 0 ? static_cast<int>(1.0 / static_cast<double>(dt) + 1e-3) : 0;
}

void QualitySwitcherManager::Progress() {
    // A frame of no length says nothing about the machine: it is not a low sample.
    const int rate = FpsCalculate();
    if (engine::Time::deltaTime() > 0 && rate < fpsMin) {
        ++cntMin;
        DebugConsole::Write("min FPS " + std::to_string(rate));
        if (cntMin >= numMin) {
            const int from = engine::QualitySettings::GetQualityLevel();
            engine::QualitySettings::SetQualityLevel(from - 1);
            CancelInvoke();
            DebugConsole::Write("change Quality Level");
            // The device's names come from the system: shown escaped.
            DebugConsole::Write("dev_model " + engine::TextEscape::Escape(engine::SystemInfo::deviceModel()) +
                                " / dev_name " +
                                engine::TextEscape::Escape(engine::SystemInfo::deviceName()));
            const auto& names = engine::QualitySettings::names();
            const int to = engine::QualitySettings::GetQualityLevel();
            if (from >= 0 && to >= 0 && static_cast<size_t>(from) < names.size() &&
                static_cast<size_t>(to) < names.size())
                engine::Log::Info("quality: " + names[static_cast<size_t>(from)] + " -> " +
                                  names[static_cast<size_t>(to)]);
        }
    }
    if (engine::Time::time() - timeStart > timeAnalyze) CancelInvoke();
}

}  // namespace spindle
