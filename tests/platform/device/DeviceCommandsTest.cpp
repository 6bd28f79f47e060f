#include "platform/app/DeviceCommands.h"

#include <gtest/gtest.h>

#include "platform/app/AppContext.h"
#include "platform/app/ScriptCommands.h"
#include "platform/app/StateDump.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"

using namespace engine;

namespace {

TEST(DeviceCommands, NetworkOnAndOffSwitchTheReachabilityTheGameReads) {
    Engine engine;
    PreferenceStore store("");
    ScriptCommands commands;
    RegisterCoreCommands(commands);
    RegisterDeviceCommands(commands);
    StateDump dump(engine, store);
    AppOptions options;
    AppContext ctx{engine, options, store, commands, dump};

    std::string error;
    auto script = commands.Parse("network off\nframes 1\nnetwork on\n", "s.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(commands.Run(ctx, (*script)[0]), nullptr);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    commands.Run(ctx, (*script)[2]);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    EXPECT_FALSE(commands.Parse("network maybe\n", "s.txt", error));
    EXPECT_NE(error.find("s.txt:1"), std::string::npos) << error;
    EXPECT_FALSE(commands.Parse("network\n", "s.txt", error));
}

}  // namespace
