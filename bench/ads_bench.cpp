// The native ad-event bridge on the main thread: one message of a hundred thousand keys (about
// 1.1 MB, under the bridge's 4 MiB limit), decoded and raised. The name carries the figure to reach.

#include <benchmark/benchmark.h>

#include <string>

#include "ads/CallBackSDK.h"
#include "platform/core/Engine.h"

namespace {

// Figure to reach: under 20 ms for the whole message, decoding and the event.
void BM_NativeEventOf100kKeys_target_under20ms(benchmark::State& state) {
    engine::Engine engine;
    auto* receiver = engine::SceneObject::Create("CallBackSDK")->AddComponent<spindle::CallBackSDK>();
    int raised = 0;
    auto heard = spindle::SdkEvent<const std::string&>::Make([&](const std::string&) { ++raised; });
    spindle::CallBackSDK::bannerAdLoaded.Add(heard);
    std::string message = "name=bannerAdLoaded\nadUnitId=u1\n";
    for (int i = 0; i < 100000; ++i) message += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (auto _ : state) receiver->ForwardEvent(message);
    spindle::CallBackSDK::bannerAdLoaded.Remove(heard);
    if (raised != static_cast<int>(state.iterations())) state.SkipWithError("the event was not raised");
    state.counters["message_MB"] = static_cast<double>(message.size()) / (1 << 20);
}
BENCHMARK(BM_NativeEventOf100kKeys_target_under20ms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
